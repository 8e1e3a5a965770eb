/*
 * Checks that the name the download hand-off writes for a page is the one the join reads back:
 * PageFileName builds "prefix-page", ParsePageName reads a file name with ".pdf", and
 * QueuedPageName reads a download-row name carrying a duplicate-rule suffix. Page numbers below
 * 1000 are zero-padded to three digits and larger ones are written whole.
 */
#include "record/pagefilename.h"
#include "support/testmain.h"

// What the hand-off writes, the join reads back: one place for both.
class PageFileNameTest : public QObject
{
    Q_OBJECT
private slots:
    void writtenNamesReadBack_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("first page") << "Widget-EP1" << 1 << "Widget-EP1-001";
        QTest::newRow("three digits") << "Widget-EP1" << 999 << "Widget-EP1-999";
        // 1000 keeps all four digits instead of being cut to three.
        QTest::newRow("four digits") << "Widget-EP1" << 1000 << "Widget-EP1-1000";
        // The digits at the end of the prefix must not be read as the page; only the part after
        // the last dash is the number.
        QTest::newRow("a prefix ending in digits") << "Title-2020-123" << 7 << "Title-2020-123-007";
        QTest::newRow("a Chinese prefix") << "一种照相机-CN112345678A" << 12 << "一种照相机-CN112345678A-012";
    }
    void writtenNamesReadBack()
    {
        QFETCH(QString, prefix);
        QFETCH(int, page);
        QFETCH(QString, name);
        QCOMPARE(PageFileName(prefix, page), name);
        const auto read = ParsePageName(name + QStringLiteral(".pdf"));
        QVERIFY(read);
        QCOMPARE(read->prefix, prefix);
        QCOMPARE(read->number, qint64(page));
        // Renamed by the duplicate rule, the row still names its page.
        const auto queued = QueuedPageName(name + QStringLiteral("[002]"));
        QVERIFY(queued);
        QCOMPARE(queued->prefix, prefix);
        QCOMPARE(queued->number, qint64(page));
    }
};

PATENTDL_TEST_MAIN(PageFileNameTest)
#include "tst_pagefilename.moc"
