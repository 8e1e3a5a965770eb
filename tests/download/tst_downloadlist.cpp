/*
 * Exercises DownloadList, a Qt item model of download rows, together with the free helpers
 * TargetPath, 选择url and 对调url. Two helpers in the anonymous namespace build rows and check the
 * list's kept state against a fresh walk of its rows. The randomized tests call them after each
 * random append, removal, move, swap, sort or edit. The other tests each check a single contract:
 * column layout, refusal of duplicate or empty keys, one dataChanged per row change, dropped
 * writes to missing rows, and the counter signal deferred to the event loop. Every test builds its
 * own local list, so no state carries from one test to the next.
 */
#include "download/downloadlist.h"
#include "download/urlalternatives.h"
#include "support/testmain.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <set>

namespace {
// Builds a row whose name equals its key and whose folder is fixed. Size, received and percent
// stay empty, so the row counts as untouched for 统计未下载项数目 until a test fills one of them. The
// default type "pdf" is not counted as a web page, as failedOrWebPages shows.
DownloadItem item(const QString &key, DownloadState state = DownloadState::Waiting, const QString &type = "pdf")
{
    DownloadItem row;
    row.key = key;
    row.name = key;
    row.type = type;
    row.state = state;
    row.folder = "/tmp/x";
    return row;
}

// The counts and waiting rows the list keeps, against a walk of its rows.
void verifyKeptCounts(const DownloadList &list)
{
    // Each field of expected is raised once per matching row. The list's own countStates must then
    // give the same numbers.
    DownloadList::Counters expected;
    std::set<int> waiting;
    int untouched = 0;
    int failedOrWeb = 0;
    for (int row = 0; row < list.count(); ++row) {
        const DownloadItem &r = list.at(row);
        ++expected.total;
        // The int(bool) casts add 1 only for a matching row. For example, a Done row adds 1 to
        // total and to done and nothing else.
        expected.waiting += int(r.state == DownloadState::Waiting);
        expected.downloading += int(r.state == DownloadState::Downloading);
        expected.done += int(r.state == DownloadState::Done);
        expected.failed += int(r.state == DownloadState::Failed);
        if (r.state == DownloadState::Waiting)
            waiting.insert(row);
        // A row is untouched when all three progress columns are empty, whatever its state. That
        // is why a Failed row with empty columns still counts in
        // notStartedCountLooksOnlyAtTheThreeColumns.
        untouched += int(r.size.isEmpty() && r.received.isEmpty() && r.percent.isEmpty());
        // Thanks to the ||, a row that is both failed and a web page adds only 1, matching the
        // "failed htm counted once" row of failedOrWebPages.
        failedOrWeb += int(r.state == DownloadState::Failed || IsWebPageType(r.type));
    }
    const DownloadList::Counters kept = list.countStates();
    QCOMPARE(kept.total, expected.total);
    QCOMPARE(kept.waiting, expected.waiting);
    QCOMPARE(kept.downloading, expected.downloading);
    QCOMPARE(kept.done, expected.done);
    QCOMPARE(kept.failed, expected.failed);
    QCOMPARE(list.waitingRows(), waiting);
    QCOMPARE(list.统计未下载项数目(), untouched);
    QCOMPARE(list.CountFailedOrWebPages(), failedOrWeb);
    // The list counts as finished exactly when nothing is waiting or downloading, so an empty list
    // is finished.
    QCOMPARE(list.检测是否下载列表完毕(), expected.waiting == 0 && expected.downloading == 0);
}

// Every Key maps to the row that holds it, and only held Keys map.
void verifyKeyIndex(const DownloadList &list)
{
    // Walks every row, so its cost grows with the list. The random test therefore calls it only
    // every tenth step or while the list is small.
    for (int row = 0; row < list.count(); ++row)
        QCOMPARE(list.rowOfKey(list.at(row).key), row);
}
}

// QtTest runs these slots in declaration order. A slot with a matching _data slot runs once for
// each data row added there.
class DownloadListTest : public QObject
{
    Q_OBJECT
private slots:
    void columns();
    void duplicateOrEmptyKeyIsNotAdded();
    void rowsByPositionAndKey();
    void keyIndexSurvivesEveryReordering();
    void keptCountsAgreeWithARecount();
    void stateChangesCostNoWalkOfTheList();
    void setKeyRefusesAKeyOfAnotherRow();
    void oneDataChangedPerRowChange();
    void writesToMissingRowsAreDropped();
    void targetPath_data();
    void targetPath();
    void firstAddress_data();
    void firstAddress();
    void rotateAddresses_data();
    void rotateAddresses();
    void rotatingThreeTimesGivesTheKeyBack();
    void notStartedCountLooksOnlyAtTheThreeColumns();
    void finishedList();
    void failedOrWebPages();
    void statusLine();
    void countersFollowStateChangesWithinOneTurn();
    void sortBySizeAndPercent();
    void stateIcons();
};

// Checks headers, widths in twips and alignments by column index 0 to 6. columnAlignment gives
// only the horizontal part, while the model's TextAlignmentRole adds AlignVCenter.
void DownloadListTest::columns()
{
    DownloadList list;
    const QStringList headers{"名称", "类型", "文件大小", "已下载数", "百分比", "保存路径", "B"};
    const QList<int> widths{6000, 800, 1100, 1100, 800, 6000, 1440};
    const QList<Qt::Alignment> aligns{Qt::AlignLeft,  Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight,
                                      Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft};
    QCOMPARE(list.columnCount(), 7);
    for (int column = 0; column < 7; ++column) {
        QCOMPARE(list.headerData(column, Qt::Horizontal).toString(), headers[column]);
        QCOMPARE(DownloadList::columnWidthTwips(column), widths[column]);
        QCOMPARE(DownloadList::columnAlignment(column), aligns[column]);
    }
    // A row must exist before index(0, SizeColumn) is valid. No cell may carry ItemIsEditable.
    list.append(item("k"));
    QCOMPARE(list.data(list.index(0, DownloadList::SizeColumn), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(!(list.flags(list.index(0, 0)) & Qt::ItemIsEditable));
}

// append refuses a key already held even when other fields differ, and it refuses an empty key.
// The first row's name stays.
void DownloadListTest::duplicateOrEmptyKeyIsNotAdded()
{
    DownloadList list;
    QVERIFY(list.append(item("http://a/1.pdf")));
    DownloadItem again = item("http://a/1.pdf");
    again.name = "other";
    // The spy is created after the first successful append, so only the refused appends could
    // trigger it.
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QVERIFY(!list.append(again));
    QVERIFY(!list.append(item("")));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.at(0).name, QString("http://a/1.pdf"));
}

void DownloadListTest::rowsByPositionAndKey()
{
    DownloadList list;
    for (int i = 0; i < 5; ++i)
        list.append(item(QString("k%1").arg(i)));
    QCOMPARE(list.rowOfKey("k3"), 3);
    QCOMPARE(list.rowOfKey("nope"), -1);
    QCOMPARE(list.at(2).key, QString("k2"));
    QCOMPARE(list.at(99).key, QString()); // out of range: an empty row, no crash
    QCOMPARE(list.data(list.index(1, DownloadList::NameColumn)).toString(), QString("k1"));
    // NameColumn shows the name, which item() set equal to the key, so both the display text and
    // KeyRole read "k1".
    QCOMPARE(list.data(list.index(1, 0), DownloadList::KeyRole).toString(), QString("k1"));
}

void DownloadListTest::keyIndexSurvivesEveryReordering()
{
    DownloadList list;
    // In QtTest reporting mode the tester fails the test on any inconsistent model signal sent
    // during the reorderings below.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A fixed seed makes the random sequence, and so any failure, repeat on every run.
    QRandomGenerator random(20240611);
    int next = 0;
    for (int i = 0; i < 200; ++i)
        list.append(item(QString("k%1").arg(next++)));

    for (int step = 0; step < 400; ++step) {
        const int n = list.count();
        // Seven cases, one per mutating operation. The n > 0 and n > 1 guards skip operations that
        // need one or two rows.
        switch (random.bounded(7)) {
        case 0:
            list.append(item(QString("k%1").arg(next++)));
            break;
        case 1:
            if (n > 0)
                list.removeRow(random.bounded(n));
            break;
        case 2:
            if (n > 0)
                list.moveRowToEnd(random.bounded(n));
            break;
        case 3:
            // The two draws may pick the same row, so swapping a row with itself is exercised too.
            if (n > 1)
                list.swapRows(random.bounded(n), random.bounded(n));
            break;
        case 4: {
            // pick lies in 2..4. For example, "k10" has length 3, so with pick 3 it qualifies and
            // is then removed with one chance in four.
            const int pick = random.bounded(3) + 2;
            // Scattered rows: more than a few runs takes the compacting path.
            list.removeRowsWhere(
                [&](const DownloadItem &row) { return row.key.size() % pick == 0 && random.bounded(4) == 0; });
            break;
        }
        case 5:
            // Sorts on any of the seven columns, in either order, and the key index must follow
            // every move.
            list.sort(random.bounded(7), random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
            break;
        case 6:
            if (n > 1)
                list.setKey(random.bounded(n), QString("k%1").arg(random.bounded(next + 5)));
            break;
        }
        if (step % 10 == 0 || list.count() < 5)
            verifyKeyIndex(list);
        // A QCOMPARE failing inside verifyKeyIndex returns only from that helper, so the test
        // checks here and stops instead of running on for 400 steps.
        if (QTest::currentTestFailed())
            return;
    }
    verifyKeyIndex(list);
    // clear must empty the key index as well: "k1" is then unknown and can be appended again.
    list.clear();
    QCOMPARE(list.rowOfKey("k1"), -1);
    QVERIFY(list.append(item("k1")));
}

// Whatever happens to the rows, the counts the list keeps are those a walk
// of the rows gives.
void DownloadListTest::keptCountsAgreeWithARecount()
{
    DownloadList list;
    QRandomGenerator random(20261216);
    int next = 0;
    for (int i = 0; i < 120; ++i)
        list.append(item(QString("k%1").arg(next++), DownloadState(random.bounded(4) + 1)));
    // "htm" and "HTML" count as web pages, while "xml" and the empty type do not. Switching
    // between them moves CountFailedOrWebPages both ways.
    const QStringList types{"pdf", "htm", "HTML", "xml", ""};
    for (int step = 0; step < 600; ++step) {
        const int n = list.count();
        // The row is drawn before the switch and is 0 for an empty list. The edits on an empty
        // list thus also exercise dropped writes.
        const int row = n > 0 ? random.bounded(n) : 0;
        switch (random.bounded(10)) {
        case 0:
            list.append(item(QString("k%1").arg(next++), DownloadState(random.bounded(4) + 1)));
            break;
        case 1:
            if (n > 0)
                list.removeRow(row);
            break;
        case 2:
            if (n > 0)
                list.moveRowToEnd(row);
            break;
        case 3:
            if (n > 1)
                list.swapRows(row, random.bounded(n));
            break;
        case 4:
            list.removeRowsWhere([&](const DownloadItem &) { return random.bounded(20) == 0; });
            break;
        case 5:
            list.sort(random.bounded(7), random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
            break;
        case 6:
            list.setState(row, DownloadState(random.bounded(4) + 1));
            break;
        case 7:
            list.setType(row, types.at(random.bounded(types.size())));
            break;
        case 8:
            list.setPercent(row, random.bounded(2) ? QString() : QStringLiteral("50%"));
            break;
        case 9:
            // Changes state and size in one call, so a single change can move a state count and
            // the untouched count at once.
            list.modify(row, [&](DownloadItem &changed) {
                changed.state = DownloadState(random.bounded(4) + 1);
                changed.size = random.bounded(2) ? QString() : QStringLiteral("10");
            });
            break;
        }
        verifyKeptCounts(list);
        if (QTest::currentTestFailed())
            return;
    }
    list.clear();
    // After clear, every count must be zero and waitingRows empty.
    verifyKeptCounts(list);
}

// Starting, finishing and failing rows of a long list costs no walk of it:
// only taking rows out or putting them in another order does.
void DownloadListTest::stateChangesCostNoWalkOfTheList()
{
    DownloadList list;
    for (int i = 0; i < 10000; ++i)
        list.append(item(QString("k%1").arg(i)));
    // rowsRecounted keeps growing by the number of rows walked in recounts. Taking it here leaves
    // the 10000 appends out.
    const qint64 before = list.rowsRecounted();
    // Takes 1429 rows (0, 7, …, 9996) from Waiting to Downloading and then to Done or Failed.
    for (int row = 0; row < 10000; row += 7) {
        list.setState(row, DownloadState::Downloading);
        list.modify(row, [row](DownloadItem &changed) {
            changed.state = row % 2 ? DownloadState::Done : DownloadState::Failed;
            changed.percent = QStringLiteral("100%");
        });
        QCOMPARE(list.countStates().total, 10000);
        // Rows such as 1 are never touched and stay Waiting, so the list is unfinished and
        // waitingRows is non-empty.
        QVERIFY(!list.检测是否下载列表完毕());
        QVERIFY(!list.waitingRows().empty());
    }
    QCOMPARE(list.rowsRecounted(), before);
    list.removeRow(0);
    // Removing one row costs exactly one walk of the 9999 rows left.
    QCOMPARE(list.rowsRecounted(), before + 9999);
}

void DownloadListTest::setKeyRefusesAKeyOfAnotherRow()
{
    DownloadList list;
    list.append(item("a"));
    list.append(item("b"));
    // setKey refuses a key held by another row and also an empty key, and on refusal row 1 keeps
    // "b".
    QVERIFY(!list.setKey(1, "a"));
    QVERIFY(!list.setKey(1, ""));
    QCOMPARE(list.at(1).key, QString("b"));
    QVERIFY(list.setKey(1, "c"));
    QCOMPARE(list.rowOfKey("c"), 1);
    QCOMPARE(list.rowOfKey("b"), -1);
    // Renaming removed "b" from the index, so "b" is accepted as a new row.
    QVERIFY(list.append(item("b"))); // the old Key is free again
}

void DownloadListTest::oneDataChangedPerRowChange()
{
    DownloadList list;
    list.append(item("a"));
    list.append(item("b"));
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);

    // Several fields change in one modify, yet one dataChanged must cover the whole row, from
    // column 0 to ColumnCount - 1.
    list.modify(1, [](DownloadItem &row) {
        row.state = DownloadState::Done;
        row.size = "10";
        row.received = "10";
        row.percent = "100%";
        row.key = "sneaky"; // ignored: Keys change only through setKey
    });
    QCOMPARE(changed.count(), 1);
    const QModelIndex from = changed.at(0).at(0).toModelIndex();
    const QModelIndex to = changed.at(0).at(1).toModelIndex();
    QCOMPARE(from.row(), 1);
    QCOMPARE(to.row(), 1);
    QCOMPARE(from.column(), 0);
    QCOMPARE(to.column(), DownloadList::ColumnCount - 1);
    // The key assigned inside modify did not reach the index, so row 1 is still found under "b".
    QCOMPARE(list.rowOfKey("b"), 1);

    list.setPercent(1, "100%"); // unchanged value: no signal
    QCOMPARE(changed.count(), 1);
    // A real change on another row adds exactly one signal.
    list.setReceived(0, "5");
    QCOMPARE(changed.count(), 2);
}

void DownloadListTest::writesToMissingRowsAreDropped()
{
    DownloadList list;
    list.append(item("a"));
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    // Rows 5, -1 and 1 are all missing from a one-row list: none of these calls emits, and setKey
    // returns false.
    list.setState(5, DownloadState::Failed);
    list.setSize(-1, "1");
    list.modify(1, [](DownloadItem &row) { row.size = "1"; });
    QVERIFY(!list.setKey(3, "x"));
    QCOMPARE(changed.count(), 0);
}

void DownloadListTest::targetPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("path");
    // TargetPath adds '/' only when the folder lacks one, and it adds the dot only for a non-empty
    // type.
    QTest::newRow("separator added") << "/d/x"
                                     << "EP1-001"
                                     << "pdf"
                                     << "/d/x/EP1-001.pdf";
    QTest::newRow("separator kept") << "/d/x/"
                                    << "EP1-001"
                                    << "pdf"
                                    << "/d/x/EP1-001.pdf";
    QTest::newRow("empty type: no trailing dot") << "/d/x/"
                                                 << "readme"
                                                 << ""
                                                 << "/d/x/readme";
}

void DownloadListTest::targetPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, path);
    QCOMPARE(TargetPath(folder, name, type), path);
}

void DownloadListTest::firstAddress_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("first");
    // 选择url returns the text before the first '|', or the whole key when there is none. An empty
    // first alternative yields an empty string.
    QTest::newRow("one address") << "http://a/1"
                                 << "http://a/1";
    QTest::newRow("two") << "http://a/1|http://b/1"
                         << "http://a/1";
    QTest::newRow("empty first alternative") << "|http://b/1"
                                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void DownloadListTest::firstAddress()
{
    QFETCH(QString, key);
    QFETCH(QString, first);
    QCOMPARE(选择url(key), first);
}

void DownloadListTest::rotateAddresses_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("rotated");
    // Empty alternatives count as alternatives. "a||b" has three parts and rotates to "b|a|", and
    // "a|" has two and becomes "|a". Keys of one or four parts come back unchanged.
    QTest::newRow("one: unchanged") << "a"
                                    << "a";
    QTest::newRow("two: swapped") << "a|b"
                                  << "b|a";
    QTest::newRow("three: last comes first") << "a|b|c"
                                             << "c|a|b";
    QTest::newRow("four: unchanged") << "a|b|c|d"
                                     << "a|b|c|d";
    QTest::newRow("empty middle alternative") << "a||b"
                                              << "b|a|";
    QTest::newRow("trailing bar") << "a|"
                                  << "|a";
}

void DownloadListTest::rotateAddresses()
{
    QFETCH(QString, key);
    QFETCH(QString, rotated);
    QCOMPARE(对调url(key), rotated);
}

void DownloadListTest::rotatingThreeTimesGivesTheKeyBack()
{
    // period is the number of alternatives, 3, 3 and 2 here. Rotating that many times must restore
    // the key and keep the part count at every step.
    for (const QString &key : {QString("a|b|c"), QString("a||b"), QString("x|y")}) {
        const int period = key.count('|') + 1;
        QString rotated = key;
        for (int i = 0; i < period; ++i) {
            rotated = 对调url(rotated);
            QCOMPARE(rotated.split('|').size(), period);
        }
        QCOMPARE(rotated, key);
    }
}

void DownloadListTest::notStartedCountLooksOnlyAtTheThreeColumns()
{
    // "fresh" and the Failed row have all three columns empty and count. The size text, the
    // percent and received "0" exclude the other three rows, so the total is 2.
    DownloadList list;
    list.append(item("fresh"));
    DownloadItem waitingAgain = item("busy-engine");
    waitingAgain.size = "等待重新下载";
    list.append(waitingAgain);
    list.append(item("failed-without-headers", DownloadState::Failed));
    DownloadItem done = item("done", DownloadState::Done);
    done.percent = "100%";
    list.append(done);
    DownloadItem onlyReceived = item("received", DownloadState::Downloading);
    onlyReceived.received = "0";
    list.append(onlyReceived);
    QCOMPARE(list.统计未下载项数目(), 2);
    QCOMPARE(DownloadList().统计未下载项数目(), 0);
}

void DownloadListTest::finishedList()
{
    DownloadList list;
    // Lists with only Done and Failed rows are finished, and so is an empty one. One Waiting or
    // Downloading row makes the list unfinished.
    QVERIFY(list.检测是否下载列表完毕());
    list.append(item("a", DownloadState::Done));
    list.append(item("b", DownloadState::Failed));
    QVERIFY(list.检测是否下载列表完毕());
    list.append(item("c", DownloadState::Waiting));
    QVERIFY(!list.检测是否下载列表完毕());
    list.setState(2, DownloadState::Downloading);
    QVERIFY(!list.检测是否下载列表完毕());
    list.setState(2, DownloadState::Done);
    QVERIFY(list.检测是否下载列表完毕());
}

void DownloadListTest::failedOrWebPages()
{
    DownloadList list;
    list.append(item("done html", DownloadState::Done, "HTML"));
    list.append(item("waiting htm", DownloadState::Waiting, "htm"));
    list.append(item("failed pdf", DownloadState::Failed, "pdf"));
    list.append(item("failed htm counted once", DownloadState::Failed, "htm"));
    list.append(item("done xml", DownloadState::Done, "xml"));
    list.append(item("done pdf", DownloadState::Done, "pdf"));
    list.append(item("done xxx", DownloadState::Done, "xxx"));
    // Done html, waiting htm, failed pdf, and failed htm once: 4. Matching ignores case, since
    // "HTML" counts here and "Htm" counts below.
    QCOMPARE(list.CountFailedOrWebPages(), 4);

    // The count follows Type changes made every way a row can change.
    list.setType(5, "Htm");
    QCOMPARE(list.CountFailedOrWebPages(), 5);
    list.modify(5, [](DownloadItem &row) { row.type = "pdf"; });
    QCOMPARE(list.CountFailedOrWebPages(), 4);
    list.modify(0, [](DownloadItem &row) { row.type = "xxx"; });
    QCOMPARE(list.CountFailedOrWebPages(), 3);
    // Row 1, the waiting htm, is removed, which leaves 2.
    list.removeRow(1);
    QCOMPARE(list.CountFailedOrWebPages(), 2);
    // Reordering rows must not change the count.
    list.sort(DownloadList::TypeColumn);
    QCOMPARE(list.CountFailedOrWebPages(), 2);
}

void DownloadListTest::statusLine()
{
    DownloadList list;
    // UpdateListCounters returns the status line, and the numbers below show its order: total,
    // downloading, waiting, done, failed.
    QCOMPARE(list.UpdateListCounters(), QString("总数:0 正在下载:0 等待:0 已完成:0 失败:0"));
    const QList<DownloadState> states{DownloadState::Downloading, DownloadState::Downloading, DownloadState::Waiting,
                                      DownloadState::Waiting,     DownloadState::Waiting,     DownloadState::Waiting,
                                      DownloadState::Waiting,     DownloadState::Done,        DownloadState::Done,
                                      DownloadState::Done,        DownloadState::Done,        DownloadState::Failed};
    for (int i = 0; i < states.size(); ++i)
        list.append(item(QString::number(i), states[i]));
    // No event loop runs between here and the check, so the single emission comes from
    // UpdateListCounters itself.
    QSignalSpy updated(&list, &DownloadList::listCountersUpdated);
    const QString expected("总数:12 正在下载:2 等待:5 已完成:4 失败:1");
    QCOMPARE(list.UpdateListCounters(), expected);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(0).toString(), expected);
}

// No supervisor tick here: the counters follow the rows by themselves, once
// per turn of the event loop, and only when a State or the rows change.
void DownloadListTest::countersFollowStateChangesWithinOneTurn()
{
    DownloadList list;
    for (int i = 0; i < 4; ++i)
        list.append(item(QString::number(i), DownloadState::Waiting));
    // Running the event loop first delivers the update the appends scheduled, so the spy starts at
    // zero.
    QCoreApplication::processEvents();
    QSignalSpy updated(&list, &DownloadList::listCountersUpdated);

    // Three state changes within one turn collapse into one emission. That emission shows row 0
    // Done and row 1 Failed.
    list.setState(0, DownloadState::Downloading);
    list.setState(0, DownloadState::Done);
    list.modify(1, [](DownloadItem &row) {
        row.state = DownloadState::Failed;
        row.size = QStringLiteral("下载失败");
    });
    QCOMPARE(updated.count(), 0); // not inside the change itself
    QCoreApplication::processEvents();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.last().at(0).toString(), QStringLiteral("总数:4 正在下载:0 等待:2 已完成:1 失败:1"));

    // Progress alone leaves the counters be.
    list.setPercent(2, QStringLiteral("50%"));
    list.modify(3, [](DownloadItem &row) { row.received = QStringLiteral("100"); });
    QCoreApplication::processEvents();
    QCOMPARE(updated.count(), 1);

    // Removing rows also schedules an update, and clear does the same below.
    list.removeRow(0);
    QCoreApplication::processEvents();
    QCOMPARE(updated.last().at(0).toString(), QStringLiteral("总数:3 正在下载:0 等待:2 已完成:0 失败:1"));
    list.clear();
    QCoreApplication::processEvents();
    QCOMPARE(updated.last().at(0).toString(), QStringLiteral("总数:0 正在下载:0 等待:0 已完成:0 失败:0"));
}

void DownloadListTest::sortBySizeAndPercent()
{
    DownloadList list;
    // Numbers sort by value, not as text, so 75 < 900 < 12000 even though "12000" < "75" as
    // strings. The empty size comes first and the non-numeric texts come after the numbers.
    const QStringList sizes{"900", "未知", "12000", "", "下载失败", "75"};
    const QStringList percents{"7%", "100%", "大文件，跳过", "", "50%", "8%"};
    for (int i = 0; i < sizes.size(); ++i) {
        DownloadItem row = item(QString("k%1").arg(i));
        row.size = sizes[i];
        row.percent = percents[i];
        list.append(row);
    }
    const auto column = [&](int c) {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts << list.data(list.index(row, c)).toString();
        return texts;
    };
    list.sort(DownloadList::SizeColumn, Qt::AscendingOrder);
    QCOMPARE(column(DownloadList::SizeColumn), QStringList({"", "75", "900", "12000", "下载失败", "未知"}));
    list.sort(DownloadList::SizeColumn, Qt::DescendingOrder);
    QCOMPARE(column(DownloadList::SizeColumn), QStringList({"未知", "下载失败", "12000", "900", "75", ""}));

    // The percent column follows the same rule: 8% before 50% before 100%, then the text.
    list.sort(DownloadList::PercentColumn, Qt::AscendingOrder);
    QCOMPARE(column(DownloadList::PercentColumn), QStringList({"", "7%", "8%", "50%", "100%", "大文件，跳过"}));
    // Sorting must keep the key index in step.
    verifyKeyIndex(list);
}

void DownloadListTest::stateIcons()
{
    DownloadList list;
    list.append(item("a", DownloadState::Waiting));
    list.append(item("b", DownloadState::Downloading));
    list.append(item("c", DownloadState::Done));
    list.append(item("d", DownloadState::Failed));
    QList<qint64> seen;
    for (int row = 0; row < 4; ++row) {
        // Each state gets its own non-null icon in column 0, told apart by cacheKey. StateRole
        // gives 1..4 for these rows, and column 1 carries no icon.
        const QIcon icon = list.data(list.index(row, 0), Qt::DecorationRole).value<QIcon>();
        QVERIFY(!icon.isNull());
        seen << icon.cacheKey();
        QCOMPARE(list.data(list.index(row, 0), DownloadList::StateRole).toInt(), row + 1);
    }
    QCOMPARE(QSet<qint64>(seen.begin(), seen.end()).size(), 4);
    QVERIFY(list.data(list.index(0, 1), Qt::DecorationRole).isNull());
}

PATENTDL_TEST_MAIN(DownloadListTest)
#include "tst_downloadlist.moc"
