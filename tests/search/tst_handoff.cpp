/*
 * Checks QueuePagePdfs, which adds a document's page addresses to a DownloadList as waiting PDF
 * rows, and PageNumberText, which pads page numbers. Each row's key is its page address, so a
 * second hand-off of the same pages skips them. Each name is the given prefix plus the padded page
 * number, with characters unfit for file names removed and long prefixes shortened. The returned
 * value reports how many rows were added and which prefix was used.
 */
#include "download/downloadlist.h"
#include "search/handoff.h"
#include "support/testmain.h"

// QueuePagePdfs: page addresses become waiting download rows.
class HandOffTest : public QObject
{
    Q_OBJECT
private slots:
    void rowsNamedByTitleNumberAndPage();
    void secondHandOffOfTheSamePagesAddsNothing();
    void forbiddenCharactersLeaveTheName();
    void pageNumbers_data();
    void pageNumbers();
    void emptyAddressesAreSkipped();
};

namespace {
QStringList pages(const QString &stem, int count)
{
    QStringList list;
    // Numbering starts at 1, matching the -001 suffix expected on the first row.
    for (int k = 1; k <= count; ++k)
        list.append(QStringLiteral("%1&pageNumber=%2").arg(stem).arg(k));
    return list;
}
}

void HandOffTest::rowsNamedByTitleNumberAndPage()
{
    DownloadList list;
    QCOMPARE(QueuePagePdfs(list, QStringLiteral("/save/here"), QStringLiteral("Widget holder-EP1234567"),
                           pages("http://h/p?a", 12), QStringLiteral("http://h/doc"))
                 .added,
             12);
    QCOMPARE(list.count(), 12);
    const DownloadItem &first = list.at(0);
    // The page number is padded to three digits, so page 12 ends in -012.
    QCOMPARE(first.name, QStringLiteral("Widget holder-EP1234567-001"));
    QCOMPARE(list.at(11).name, QStringLiteral("Widget holder-EP1234567-012"));
    QCOMPARE(first.key, QStringLiteral("http://h/p?a&pageNumber=1"));
    QCOMPARE(first.type, QStringLiteral("pdf"));
    QCOMPARE(first.folder, QStringLiteral("/save/here"));
    QCOMPARE(first.referer, QStringLiteral("http://h/doc"));
    QCOMPARE(first.state, DownloadState::Waiting);
    // A fresh row carries no size or progress values.
    QVERIFY(first.size.isEmpty() && first.received.isEmpty() && first.percent.isEmpty());
}

void HandOffTest::secondHandOffOfTheSamePagesAddsNothing()
{
    DownloadList list;
    QueuePagePdfs(list, QStringLiteral("/one"), QStringLiteral("T-EP1"), pages("http://h/p?a", 3),
                  QStringLiteral("d1"));
    // Marking this row done lets the second call show that it leaves existing rows untouched,
    // their state included.
    list.setState(1, DownloadState::Done);
    // Pages 1 to 3 already have rows under the same keys, so only page 4 is added, with the new
    // folder and prefix.
    QCOMPARE(QueuePagePdfs(list, QStringLiteral("/two"), QStringLiteral("Other-EP1"), pages("http://h/p?a", 4),
                           QStringLiteral("d2"))
                 .added,
             1);
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.at(0).folder, QStringLiteral("/one"));
    // The older row keeps its first name and folder rather than taking the second call's values.
    QCOMPARE(list.at(0).name, QStringLiteral("T-EP1-001"));
    QCOMPARE(list.at(1).state, DownloadState::Done);
    QCOMPARE(list.at(3).name, QStringLiteral("Other-EP1-004"));
    QCOMPARE(list.at(3).folder, QStringLiteral("/two"));
}

void HandOffTest::forbiddenCharactersLeaveTheName()
{
    DownloadList list;
    QueuePagePdfs(list, QStringLiteral("/f"), QStringLiteral("Widget: holder? \"x\"-EP1"), pages("http://h/p?b", 1),
                  QStringLiteral("d"));
    const QString name = list.at(0).name;
    // The colon, question mark and double quote are removed, while the number and the page suffix
    // remain.
    QVERIFY2(!name.contains(QLatin1Char(':')) && !name.contains(QLatin1Char('?')) && !name.contains(QLatin1Char('"')),
             qPrintable(name));
    QVERIFY(name.endsWith(QStringLiteral("-EP1-001")));

    // A 300-character title still ends in its page number, within the name limit.
    const QueuedPatent queued = QueuePagePdfs(list, QStringLiteral("/f"),
                                              QString(300, QLatin1Char('t')) + QStringLiteral("-EP2"),
                                              pages("http://h/p?c", 1), QStringLiteral("d"));
    const QString longName = list.at(1).name;
    // The prefix handed back is the rows' own, shortened as they are.
    QCOMPARE(queued.prefix + QStringLiteral("-001"), longName);
    QVERIFY(longName.endsWith(QStringLiteral("-001")));
    // The name limit is counted in UTF-8 bytes: 255 at most.
    QVERIFY(longName.toUtf8().size() <= 255);
}

void HandOffTest::pageNumbers_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "001";
    QTest::newRow("12") << 12 << "012";
    QTest::newRow("999") << 999 << "999";
    // The padding is a minimum width, so a four-digit page is not cut.
    QTest::newRow("1000 has four digits") << 1000 << "1000";
}

void HandOffTest::pageNumbers()
{
    QFETCH(int, page);
    QFETCH(QString, text);
    QCOMPARE(PageNumberText(page), text);
}

void HandOffTest::emptyAddressesAreSkipped()
{
    DownloadList list;
    QCOMPARE(QueuePagePdfs(list, QStringLiteral("/f"), QStringLiteral("T-EP1"),
                           {QStringLiteral("http://h/1"), QString(), QStringLiteral("http://h/3")}, QStringLiteral("d"))
                 .added,
             2);
    // A page number follows the address's position in the input. The third address therefore names
    // its row -003, although only two rows were added.
    QCOMPARE(list.at(1).name, QStringLiteral("T-EP1-003"));
}

PATENTDL_TEST_MAIN(HandOffTest)
#include "tst_handoff.moc"
