/*
 * Tests MergeListModel, the list of files to be joined, and SuggestOutputName, which picks the
 * joined file's name. The model tests cover adding files by folder and name with duplicate keys
 * skipped, moving selected rows up or down, sorting by name or size, and removing rows. Fill and
 * Order build each test's fixture and read it back: Fill adds rows named "1".."n", and Order turns
 * the rows' texts into one comma-joined string that the tests compare. Each test builds its own
 * model, so no state passes between tests.
 */
#include "pdf/mergelist.h"
#include "support/testmain.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
// Rows "1".."n" as keys under a folder that does not exist, so sizes stay as set.
void Fill(MergeListModel &list, int rows)
{
    // The names are the strings "1", "2", ..., so Order reads "1,2,3,4" for four rows left in
    // place.
    QStringList names;
    for (int i = 1; i <= rows; ++i)
        names << QString::number(i);
    list.addFiles(QStringLiteral("/nonexistent-folder"), names);
}

// Joins each row's text in list order with commas: rows a.pdf and b.pdf give "a.pdf,b.pdf", and an
// empty list gives an empty string.
QString Order(const MergeListModel &list)
{
    QStringList texts;
    for (const MergeItem &row : list.items())
        texts << row.text;
    return texts.join(QLatin1Char(','));
}
}

class MergeListTest : public QObject
{
    Q_OBJECT
private slots:
    void suggestOutputName_data();
    void suggestOutputName();
    void addingSkipsPathsAlreadyListed();
    void move_data();
    void move();
    void movedRowsKeepTheirFilesSizeAndMark();
    void sortBySizeIsNumericAndBlanksZero();
    void sortByNameFlipsWithOrder();
    void removeRowsAt();
};

// Each row gives the first file's name, the NameRule as an int, the output folder and the expected
// path; suggestOutputName turns the int back into a NameRule.
void MergeListTest::suggestOutputName_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    const int underscore = int(NameRule::Underscore);
    const int either = int(NameRule::UnderscoreOrDot);
    // Worked case: "EP1234567_0001.pdf" under the underscore rule is cut at its first "_" to
    // "EP1234567", then "_all.pdf" is appended under "/pdf".
    QTest::newRow("underscore: part before the first _") << "EP1234567_0001.pdf" << underscore << "/pdf"
                                                         << "/pdf/EP1234567_all.pdf";
    QTest::newRow("underscore rule, no _: all.pdf") << "page.pdf" << underscore << "/pdf"
                                                    << "/pdf/all.pdf";
    QTest::newRow("underscore-or-dot, no _: part before the first .") << "page.pdf" << either << "/pdf"
                                                                      << "/pdf/page_all.pdf";
    // When both are present the "_" wins, even though a "." comes earlier in "EP1.A_0001.pdf", so
    // the base is "EP1.A".
    QTest::newRow("underscore-or-dot prefers _") << "EP1.A_0001.pdf" << either << "/pdf"
                                                 << "/pdf/EP1.A_all.pdf";
    QTest::newRow("neither _ nor .: all.pdf") << "page" << either << "/pdf"
                                              << "/pdf/all.pdf";
    // The base " EP 1 " is trimmed at both ends, but its inner space stays: "EP 1_all.pdf".
    QTest::newRow("base trimmed of spaces") << " EP 1 _0001.pdf" << underscore << "/pdf"
                                            << "/pdf/EP 1_all.pdf";
    // A base that is empty after trimming or cutting falls back to plain "all.pdf", not
    // "_all.pdf".
    QTest::newRow("base only spaces: all.pdf") << "  _0001.pdf" << underscore << "/pdf"
                                               << "/pdf/all.pdf";
    QTest::newRow("leading _: all.pdf") << "_0001.pdf" << either << "/pdf"
                                        << "/pdf/all.pdf";
    // Together with the next row, this shows that exactly one separator goes between folder and
    // name, whether or not the folder ends in "/".
    QTest::newRow("folder with separator: none added") << "EP1234567A1_0001.pdf" << underscore << "/"
                                                       << "/EP1234567A1_all.pdf";
    QTest::newRow("folder with trailing separator") << "x_1.pdf" << underscore << "/dl/"
                                                    << "/dl/x_all.pdf";
}

void MergeListTest::suggestOutputName()
{
    QFETCH(QString, first);
    QFETCH(int, rule);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(SuggestOutputName(first, NameRule(rule), folder), expected);
}

// Only a.pdf exists on disk, holding the 14 bytes "%PDF-1.4 12345", so its size reads "14" and the
// other rows have no size.
void MergeListTest::addingSkipsPathsAlreadyListed()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 12345");
    file.close();

    MergeListModel list;
    QCOMPARE(list.addFiles(dir.path(), {"a.pdf", "b.pdf"}), 2);
    // With a trailing "/" the folder still matches the keys from the first call, so b.pdf and
    // a.pdf are skipped; c.pdf, given twice in one call, is added only once, hence 1.
    QCOMPARE(list.addFiles(dir.path() + QLatin1Char('/'), {"b.pdf", "a.pdf", "c.pdf", "c.pdf"}), 1);
    QCOMPARE(Order(list), QStringLiteral("a.pdf,b.pdf,c.pdf"));
    // The key is the folder path joined to the name with a single separator.
    QCOMPARE(list.item(0).key, dir.path() + QStringLiteral("/a.pdf"));
    QCOMPARE(list.item(0).size, QStringLiteral("14"));
    QCOMPARE(list.item(1).size, QString()); // no such file
    // RowCountText formats the count of rows, three here.
    QCOMPARE(RowCountText(list.rowCount()), QStringLiteral("3条"));
}

// Each row holds the direction, the row count for Fill, the selected positions before the move,
// the expected order, the selection after it and the row to scroll to, where -1 means no
// scrolling.
void MergeListTest::move_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    QTest::addColumn<int>("scrollTo");
    // Positions are 0-based here: row 1 of the window is 0.
    QTest::newRow("up: rows 2,3 -> 2,3,1,4, positions 1,2 selected")
        << true << 4 << QList<int>{1, 2} << "2,3,1,4" << QList<int>{0, 1} << 0;
    // Row 1 cannot go up, so it stays, and row 2 moves above it. Only the moved row, now at 0,
    // stays selected, and scrollTo is -1.
    QTest::newRow("up: rows 1,2 swap, only the new first row selected")
        << true << 4 << QList<int>{0, 1} << "2,1,3,4" << QList<int>{0} << -1;
    QTest::newRow("up: first row alone stays and loses its selection")
        << true << 3 << QList<int>{0} << "1,2,3" << QList<int>{} << -1;
    // Selected rows that are apart each move one place on their own: 2 goes above 1, and 4 goes
    // above 3.
    QTest::newRow("up: rows 2 and 4 move separately")
        << true << 5 << QList<int>{1, 3} << "2,1,4,3,5" << QList<int>{0, 2} << 0;
    QTest::newRow("up: nothing selected") << true << 3 << QList<int>{} << "1,2,3" << QList<int>{} << -1;
    QTest::newRow("down: last row alone stays and loses its selection")
        << false << 3 << QList<int>{2} << "1,2,3" << QList<int>{} << -1;
    // Moving down mirrors moving up: rows 2 and 3 go below 4 and stay selected at 2 and 3, and the
    // view scrolls to the last moved row, 3.
    QTest::newRow("down: rows 2,3 -> 1,4,2,3") << false << 4 << QList<int>{1, 2} << "1,4,2,3" << QList<int>{2, 3} << 3;
    QTest::newRow("down: last two swap, only the new last row selected")
        << false << 4 << QList<int>{2, 3} << "1,2,4,3" << QList<int>{3} << -1;
    QTest::newRow("down: first row") << false << 3 << QList<int>{0} << "2,1,3" << QList<int>{1} << 1;
    // An empty list given a stale selection {0} changes nothing and selects nothing.
    QTest::newRow("down: empty list") << false << 0 << QList<int>{0} << "" << QList<int>{} << -1;
}

// Besides order and selection, the count of keys must still equal the count of rows, so a move
// neither drops nor duplicates a key.
void MergeListTest::move()
{
    QFETCH(bool, up);
    QFETCH(int, rows);
    QFETCH(QList<int>, selected);
    QFETCH(QString, order);
    QFETCH(QList<int>, selectedAfter);
    QFETCH(int, scrollTo);
    MergeListModel list;
    Fill(list, rows);
    const auto result = up ? list.moveUp(selected) : list.moveDown(selected);
    QCOMPARE(Order(list), order);
    QCOMPARE(result.selection, selectedAfter);
    QCOMPARE(result.scrollTo, scrollTo);
    QCOMPARE(list.keys().size(), rows);
}

// a.pdf gets 10 bytes and b.pdf 2000; b.pdf is then marked failed before the move.
void MergeListTest::movedRowsKeepTheirFilesSizeAndMark()
{
    QTemporaryDir dir;
    for (const auto &[name, bytes] : {std::pair{"a.pdf", 10}, {"b.pdf", 2000}}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }
    MergeListModel list;
    list.addFiles(dir.path(), {"a.pdf", "b.pdf"});
    list.setFailed(1, true);
    // b.pdf grew after it was listed: the move re-reads every size.
    QFile grown(dir.filePath(QStringLiteral("b.pdf")));
    QVERIFY(grown.open(QIODevice::Append));
    grown.write("yy");
    grown.close();

    // After b.pdf moves up, its text, key, failed mark and re-read size (2000 + 2 appended bytes)
    // all go with it, while a.pdf keeps its own 10 and its clear mark.
    list.moveUp({1});
    QCOMPARE(list.item(0).text, QStringLiteral("b.pdf"));
    QCOMPARE(list.item(0).key, dir.filePath(QStringLiteral("b.pdf")));
    QCOMPARE(list.item(0).size, QStringLiteral("2002"));
    QVERIFY(list.item(0).failed);
    QCOMPARE(list.item(1).size, QStringLiteral("10"));
    QVERIFY(!list.item(1).failed);
}

// Files "1".."4" hold 10000, 900, 0 and 5 bytes; the zero-byte file's size reads "0" until the
// list is sorted.
void MergeListTest::sortBySizeIsNumericAndBlanksZero()
{
    QTemporaryDir dir;
    const QList<int> sizes{10000, 900, 0, 5};
    QStringList names;
    for (int i = 0; i < sizes.size(); ++i) {
        names << QString::number(i + 1);
        QFile file(dir.filePath(names.last()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(sizes.at(i), 'x'));
    }
    MergeListModel list;
    list.addFiles(dir.path(), names);
    QCOMPARE(list.item(2).size, QStringLiteral("0"));
    // Ascending by size compares numbers: 0, 5, 900, 10000 gives "3,4,2,1", where text order would
    // put "10000" before "5". After the sort the zero size shows as empty.
    list.sort(MergeListModel::SizeColumn, Qt::AscendingOrder);
    QCOMPARE(Order(list), QStringLiteral("3,4,2,1"));
    QCOMPARE(list.item(0).size, QString());
    QCOMPARE(list.item(2).size, QStringLiteral("900"));
    // Descending is the exact reverse of the ascending order.
    list.sort(MergeListModel::SizeColumn, Qt::DescendingOrder);
    QCOMPARE(Order(list), QStringLiteral("1,2,4,3"));
}

// The folder does not exist, so only the names decide the order.
void MergeListTest::sortByNameFlipsWithOrder()
{
    MergeListModel list;
    list.addFiles(QStringLiteral("/nowhere"), {"b.pdf", "A.pdf", "c.pdf"});
    list.sort(MergeListModel::NameColumn, Qt::AscendingOrder);
    QCOMPARE(Order(list), QStringLiteral("A.pdf,b.pdf,c.pdf"));
    list.sort(MergeListModel::NameColumn, Qt::DescendingOrder);
    QCOMPARE(Order(list), QStringLiteral("c.pdf,b.pdf,A.pdf"));
    // Appended rows go to the end: the list does not stay sorted.
    list.addFiles(QStringLiteral("/nowhere"), {"0.pdf"});
    QCOMPARE(Order(list), QStringLiteral("c.pdf,b.pdf,A.pdf,0.pdf"));
}

// removeRowsAt gets positions out of order, one repeated and one past the end (9 of 5 rows); rows
// 1 and 4 go, and the rest keep their order.
void MergeListTest::removeRowsAt()
{
    MergeListModel list;
    Fill(list, 5);
    list.removeRowsAt({3, 0, 3, 9});
    QCOMPARE(Order(list), QStringLiteral("2,3,5"));
    // The removed row's key goes with it, which is why adding "1" again counts as one new row.
    QVERIFY(!list.containsKey(QStringLiteral("/nonexistent-folder/1")));
    // A removed path can be listed again.
    QCOMPARE(list.addFiles(QStringLiteral("/nonexistent-folder"), {"1"}), 1);
    // clear empties the whole model.
    list.clear();
    QCOMPARE(list.rowCount(), 0);
}

PATENTDL_TEST_MAIN(MergeListTest)
#include "tst_mergelist.moc"
