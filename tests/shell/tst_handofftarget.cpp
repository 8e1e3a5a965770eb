/*
 * Checks that DownloadListForHandOff, while no window owns a list, gives the same list on every
 * call and keeps what QueuePagePdfs puts on it: two page URLs give two rows.
 */
#include "download/downloadlist.h"
#include "search/handoff.h"
#include "shell/handofftarget.h"
#include "support/testmain.h"

class HandOffTargetTest : public QObject
{
    Q_OBJECT
private slots:
    void standInListWhileNoWindowOwnsOne();
};

void HandOffTargetTest::standInListWhileNoWindowOwnsOne()
{
    const QStringList pages{QStringLiteral("http://h/p?z&pageNumber=1"), QStringLiteral("http://h/p?z&pageNumber=2")};
    DownloadList &list = DownloadListForHandOff();
    QCOMPARE(&DownloadListForHandOff(), &list);
    QueuePagePdfs(list, QStringLiteral("/f"), QStringLiteral("T-EP9"), pages, QStringLiteral("d"));
    QCOMPARE(DownloadListForHandOff().count(), 2);
}

PATENTDL_TEST_MAIN(HandOffTargetTest)
#include "tst_handofftarget.moc"
