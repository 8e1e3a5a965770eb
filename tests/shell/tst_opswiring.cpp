#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/scheduler.h"
#include "download/ui/downloadwindow.h"
#include "search/opsconnection.h"
#include "search/searchhost.h"
#include "shell/composition.h"
#include "shell/opswiring.h"
#include "support/testmain.h"
#include "ui/formregistry.h"
#include "ui/mainwindows.h"

#include <QUrl>

// The OPS rules reach what the program puts together: the download window
// it opens and the scheduler of a command-line run.
class OpsWiringTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void opsRowsArePacedByService_data();
    void opsRowsArePacedByService();

private:
    static QString base() { return QStringLiteral("http://127.0.0.1:9/3.2"); }
};

void OpsWiringTest::initTestCase()
{
    UseFreshSettings();
    SetOpsServiceHostForRun(base());
    SetOpsCredentialsForRun({QStringLiteral("key"), QStringLiteral("secret")});
    ComposeProgram();
}

void OpsWiringTest::cleanupTestCase()
{
    delete MainWindows::instance().window(FormNames::Download);
    SetOpsCredentialsForRun({});
    SetOpsServiceHostForRun({});
}

void OpsWiringTest::opsRowsArePacedByService_data()
{
    QTest::addColumn<bool>("window");
    QTest::newRow("the download window the program opens") << true;
    QTest::newRow("the command line's scheduler") << false;
}

void OpsWiringTest::opsRowsArePacedByService()
{
    QFETCH(bool, window);
    const QUrl page(base()
                    + QStringLiteral("/rest-services/published-data/images/EP/1000003/A1/fullimage.pdf?Range=1"));
    const QUrl other(QStringLiteral("http://127.0.0.1:9/espacenetDocument.pdf?NR=1"));
    DownloadList list;
    OpsConnection ops;
    DownloadScheduler commandLine(list, ProgramDownloadRules(ops));
    DownloadScheduler *scheduler = &commandLine;
    if (window) {
        auto *downloads = qobject_cast<fFileDownload *>(MainWindows::instance().window(FormNames::Download));
        QVERIFY(downloads);
        scheduler = &downloads->scheduler();
    }
    const HostPacing &pacing = scheduler->context().pacing();
    QCOMPARE(pacing.keyOf(page), QStringLiteral("http://127.0.0.1:9/images"));
    QCOMPARE(pacing.keyOf(other), QStringLiteral("http://127.0.0.1:9"));
}

PATENTDL_TEST_MAIN(OpsWiringTest)
#include "tst_opswiring.moc"
