/*
 * Builds the program once with ComposeProgram, after giving this run an OPS host and credentials,
 * and checks what it built. initTestCase must set the host and credentials before ComposeProgram
 * so that the windows and rules it builds see them; cleanupTestCase deletes the two windows and
 * clears both settings. One test compares how URLs are keyed for pacing by the download window's
 * scheduler and by a scheduler built from ProgramDownloadRules, as a command-line run would build
 * it. The other follows the OpsQuota label in each window's status bar as the program's shared
 * quota meter changes.
 */
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/scheduler.h"
#include "download/ui/downloadwindow.h"
#include "search/opsconnection.h"
#include "search/opsquota.h"
#include "search/searchhost.h"
#include "shell/composition.h"
#include "shell/opswiring.h"
#include "shell/programservices.h"
#include "support/testmain.h"
#include "ui/formregistry.h"
#include "ui/mainwindows.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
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
    void quotaMeterInTheStatusBar_data();
    void quotaMeterInTheStatusBar();

private:
    // The OPS host given to the run; page URLs built under it count as OPS service URLs.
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
    delete MainWindows::instance().window(FormNames::Search);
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
    // Built as a command-line run would build it: its own list and connection, with the program's
    // download rules.
    DownloadScheduler commandLine(list, ProgramDownloadRules(ops));
    DownloadScheduler *scheduler = &commandLine;
    if (window) {
        // window() loads the download window if it is not loaded yet; the cast fails, and the test
        // stops, if it is of another type.
        auto *downloads = qobject_cast<fFileDownload *>(MainWindows::instance().window(FormNames::Download));
        QVERIFY(downloads);
        scheduler = &downloads->scheduler();
    }
    const HostPacing &pacing = scheduler->context().pacing();
    // A URL under the OPS host is keyed by host plus service, images here, while another URL on
    // the same host is keyed by host alone, so the two are paced apart.
    QCOMPARE(pacing.keyOf(page), QStringLiteral("http://127.0.0.1:9/images"));
    QCOMPARE(pacing.keyOf(other), QStringLiteral("http://127.0.0.1:9"));
}

void OpsWiringTest::quotaMeterInTheStatusBar_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("the search window") << FormNames::Search;
    QTest::newRow("the download window") << FormNames::Download;
}

void OpsWiringTest::quotaMeterInTheStatusBar()
{
    QFETCH(QString, form);
    OpsQuotaMeter &meter = ProgramServices::program().opsQuota();
    // With nothing known the label is hidden, which is checked by comparing it with the use's
    // isEmpty.
    meter.observe(OpsQuotaUse{}); // nothing known
    auto *window = qobject_cast<QMainWindow *>(MainWindows::instance().window(form));
    QVERIFY(window);
    auto *label = window->statusBar()->findChild<QLabel *>(QStringLiteral("OpsQuota"));
    QVERIFY(label);
    QCOMPARE(label->isHidden(), meter.use().isEmpty());
    // 35 MiB this hour, 1.2 GiB this week and nothing for the third figure; the label shows MB and
    // GB to one decimal and the weekly cap as 4 GB.
    meter.observe(OpsQuotaUse{35 * (qint64(1) << 20), qint64(1.2 * (qint64(1) << 30)), std::nullopt});
    QVERIFY(!label->isHidden());
    QCOMPARE(label->text(), QStringLiteral("OPS配额：本周已用 1.2 GB / 4 GB，本小时已用 35.0 MB"));
    // A later answer's figure replaces it at once.
    meter.observe(OpsQuotaUse{std::nullopt, 2 * (qint64(1) << 30), std::nullopt});
    // The hourly figure, left unset in the later answer, keeps its earlier 35.0 MB.
    QCOMPARE(label->text(), QStringLiteral("OPS配额：本周已用 2.0 GB / 4 GB，本小时已用 35.0 MB"));
}

PATENTDL_TEST_MAIN(OpsWiringTest)
#include "tst_opswiring.moc"
