/*
 * Checks PatentList, a table model of patent records keyed by each record's detailUrl, and the
 * functions around it: clearing rows by rule, the variants that ask the user first, and exporting
 * the list to a text file in the legacy code page. FakePrompter records each prompt as a kind and
 * a text and answers from a queue; where no answer is queued, the tests treat the prompt as
 * cancelled or declined. initTestCase sets GB18030 as the legacy code page once, so that the
 * exported bytes can be compared with LegacyEncode of the same text.
 */
#include "base/legacytext.h"
#include "search/patentlist.h"
#include "search/patentlistcommands.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

// The patent list: adding by key, the clear rules and the export.
class PatentListTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void addingSkipsKnownKeysAndKeepsTheirStatus();
    void recordsWithoutDetailAddressAreNotAdded();
    void cellsCannotBeEdited();
    void clearRules_data();
    void clearRules();
    void titleRulesAskFirst();
    void clearAllAsks();
    void statusByKeyFollowsTheRow();
    void exportText();
    void exportWritesLegacyTextAndReports();
    void exportOfEmptyListOrCancelledDialogDoesNothing();
    void savedFileText_data();
    void savedFileText();
};

namespace {
// The key serves as detailUrl and also inside numberAndDate, which the export text shows; the
// status is empty unless given.
PatentRecord record(const QString &title, const QString &key, const QString &status = {})
{
    PatentRecord r;
    r.title = title;
    r.detailUrl = key;
    r.numberAndDate = QStringLiteral("EP%1(A1)2020-01-01").arg(key);
    r.status = status;
    return r;
}

// Rows "title|status|selected" a list is built from.
void fill(PatentList &list, const QStringList &rows)
{
    QList<PatentRecord> records;
    for (int i = 0; i < rows.size(); ++i)
        records.append(record(rows.at(i).section(QLatin1Char('|'), 0, 0), QString::number(i)));
    list.addRecords(records);
    for (int i = 0; i < rows.size(); ++i) {
        list.setStatus(i, rows.at(i).section(QLatin1Char('|'), 1, 1));
        list.setSelected(i, rows.at(i).section(QLatin1Char('|'), 2, 2) == QLatin1String("x"));
    }
}

QStringList titles(const PatentList &list)
{
    QStringList result;
    for (int i = 0; i < list.count(); ++i)
        result.append(list.at(i).title);
    return result;
}
}

void PatentListTest::initTestCase()
{
    SetLegacyCodePageForTesting("GB18030");
}

void PatentListTest::addingSkipsKnownKeysAndKeepsTheirStatus()
{
    PatentList list;
    QSignalSpy counts(&list, &PatentList::countChanged);
    // countChanged is spied from here, so its count below covers only these additions.
    QCOMPARE(list.addRecords({record("A", "k1"), record("B", "k2")}), 2);
    list.setStatus(0, PatentStatus::Success);
    // A second harvest of the same page, and a page that overlaps it.
    QCOMPARE(list.addRecords({record("A again", "k1", PatentStatus::Failed), record("B", "k2")}), 0);
    // A key repeated within one batch is added once, and its later copy is dropped.
    QCOMPARE(list.addRecords({record("C", "k3"), record("C twice", "k3"), record("B", "k2")}), 1);
    QCOMPARE(titles(list), (QStringList{"A", "B", "C"}));
    QCOMPARE(list.at(0).status, PatentStatus::Success);
    QVERIFY(list.at(2).status.isEmpty());
    // Two of the three additions added rows; the one of duplicates only emits nothing.
    QCOMPARE(counts.size(), 2);
    QCOMPARE(list.rowOfKey("k3"), 2);
    // Keys are compared exactly.
    QCOMPARE(list.addRecords({record("K", "K1")}), 1);
}

void PatentListTest::recordsWithoutDetailAddressAreNotAdded()
{
    PatentList list;
    // A record without a detailUrl has no key and is dropped.
    QCOMPARE(list.addRecords({record("no key", QString()), record("key", "k")}), 1);
    QCOMPARE(titles(list), QStringList{"key"});
}

void PatentListTest::cellsCannotBeEdited()
{
    PatentList list;
    list.addRecords({record("A", "k1")});
    QVERIFY(!(list.flags(list.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!list.setData(list.index(0, 0), QStringLiteral("B"), Qt::EditRole));
    QCOMPARE(list.at(0).title, QStringLiteral("A"));
    QCOMPARE(list.headerData(0, Qt::Horizontal).toString(), QStringLiteral("专利名称"));
    QCOMPARE(list.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Priority Date"));
}

void PatentListTest::clearRules_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("two adjacent selected rows both go")
        << int(ClearRule::Selected) << "" << QStringList{"a||", "b||x", "c||x", "d||"} << QStringList{"a", "d"};
    QTest::newRow("successful: keeps 无PDF and 分析失败")
        << int(ClearRule::Successful) << "" << QStringList{"a|成功|", "b|无PDF|", "c|分析失败|", "d|成功|"}
        << QStringList{"b", "c"};
    QTest::newRow("title contains abc: ABC device goes, Widget stays")
        << int(ClearRule::TitleContains) << "abc" << QStringList{"ABC device||", "Widget||"} << QStringList{"Widget"};
    // Titles are matched without regard to case: both titles holding abc in any case stay.
    QTest::newRow("title lacks abc") << int(ClearRule::TitleLacks) << "abc"
                                     << QStringList{"ABC device||", "Widget||", "xAbCx||"}
                                     << QStringList{"ABC device", "xAbCx"};
    QTest::newRow("title rule with empty text changes nothing")
        << int(ClearRule::TitleLacks) << "" << QStringList{"a||", "b||"} << QStringList{"a", "b"};
    QTest::newRow("every row selected") << int(ClearRule::Selected) << "" << QStringList{"a||x", "b||x"}
                                        << QStringList{};
}

void PatentListTest::clearRules()
{
    QFETCH(int, rule);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, left);
    PatentList list;
    fill(list, rows);
    ClearPatentRows(list, ClearRule(rule), text);
    QCOMPARE(titles(list), left);
    // Keys still find their rows after removals.
    for (int i = 0; i < list.count(); ++i)
        QCOMPARE(list.rowOfKey(list.at(i).detailUrl), i);
}

void PatentListTest::titleRulesAskFirst()
{
    FakePrompter prompts;
    PatentList list;
    fill(list, {"ABC device||", "Widget||"});
    // The empty answer clears nothing; the next call finds no answer queued and is cancelled.
    prompts.queueAnswer(QString()); // an empty answer
    QCOMPARE(ClearPatentRowsAsking(list, ClearRule::TitleLacks), 0);
    QCOMPARE(ClearPatentRowsAsking(list, ClearRule::TitleContains), 0); // cancelled
    prompts.queueAnswer(QStringLiteral("abc"));
    QCOMPARE(ClearPatentRowsAsking(list, ClearRule::TitleContains), 1);
    // Each title rule asks once, whether answered, empty or cancelled.
    QCOMPARE(prompts.calls().size(), 3);
    QCOMPARE(prompts.calls().first(), (FakePrompter::Call{"input", "请输入字符："}));
    QCOMPARE(titles(list), QStringList{"Widget"});
    // The other rules ask nothing.
    ClearPatentRowsAsking(list, ClearRule::Successful);
    QCOMPARE(prompts.calls().size(), 3);
}

void PatentListTest::clearAllAsks()
{
    FakePrompter prompts;
    PatentList list;
    fill(list, {"a||", "b||"});
    // No answer queued, so the question is declined and the list is kept.
    QVERIFY(!ClearAllPatentRowsAsking(list)); // No
    QCOMPARE(list.count(), 2);
    prompts.queueAnswer(true);
    QVERIFY(ClearAllPatentRowsAsking(list));
    QCOMPARE(list.count(), 0);
    QCOMPARE(prompts.calls().last(), (FakePrompter::Call{"ask", "您确定要清空辛辛苦苦搜索的列表数据吗？"}));
}

void PatentListTest::statusByKeyFollowsTheRow()
{
    PatentList list;
    fill(list, {"a||x", "b||", "c||"});
    ClearPatentRows(list, ClearRule::Selected);
    // After row "0" is removed, key "2" sits in row 1.
    list.setStatusOfKey(QStringLiteral("2"), PatentStatus::NoPdf);
    QCOMPARE(list.at(1).status, PatentStatus::NoPdf);
    // A key no longer in the list changes no row.
    list.setStatusOfKey(QStringLiteral("0"), PatentStatus::Success); // gone: ignored
    QVERIFY(list.at(0).status.isEmpty());
}

void PatentListTest::exportText()
{
    PatentList list;
    PatentRecord a = record(QStringLiteral("Method for producing a widget"), "a");
    a.numberAndDate = QStringLiteral("EP3123456(A1)2017-02-01");
    list.addRecords({a, record(QStringLiteral("专利"), "b")});
    // Each record becomes "numberAndDate-title" ended by CR LF.
    QCOMPARE(PatentListExportText(list),
             QStringLiteral("EP3123456(A1)2017-02-01-Method for producing a widget\r\nEPb(A1)2020-01-01-专利\r\n"));
}

void PatentListTest::exportWritesLegacyTextAndReports()
{
    FakePrompter prompts;
    QTemporaryDir dir;
    PatentList list;
    list.addRecords({record(QStringLiteral("专利一"), "a"), record(QStringLiteral("Two"), "b")});
    QFile existing(dir.filePath("out.txt"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // A longer file in the way: the exact comparison below shows it is replaced, not partly
    // overwritten.
    existing.write(QByteArray(5000, 'x'));
    existing.close();
    // The answer lacks the extension, yet out.txt is the file written.
    prompts.queueAnswer(dir.filePath("out")); // the default extension is added
    ExportPatentList(list);
    QFile written(dir.filePath("out.txt"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes, LegacyEncode(PatentListExportText(list)));
    QCOMPARE(bytes.count("\r\n"), 2);
    QCOMPARE(prompts.calls().size(), 2);
    QCOMPARE(prompts.calls().at(0).kind, QStringLiteral("saveFile"));
    // The report gives the size of the bytes written.
    QCOMPARE(prompts.calls().at(1), (FakePrompter::Call{"info", SavedFileText(bytes.size())}));
}

void PatentListTest::exportOfEmptyListOrCancelledDialogDoesNothing()
{
    FakePrompter prompts;
    PatentList list;
    // An empty list opens no dialog at all.
    ExportPatentList(list);
    QVERIFY(prompts.calls().isEmpty());
    list.addRecords({record("a", "a")});
    // With no answer queued the save dialog is cancelled and no report follows.
    ExportPatentList(list); // cancelled
    QCOMPARE(prompts.calls().size(), 1);
}

void PatentListTest::savedFileText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Kilobytes of 1,024 bytes with one decimal: 2,048 gives 2.0.
    QTest::newRow("2,048 bytes") << qint64(2048) << "保存文件完毕：2.0KB";
    // 1,264,128 / 1,024 = 1,234.5, written with a thousands separator.
    QTest::newRow("1,264,128 bytes") << qint64(1264128) << "保存文件完毕：1,234.5KB";
    QTest::newRow("0 bytes") << qint64(0) << "保存文件完毕：0.0KB";
}

void PatentListTest::savedFileText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(SavedFileText(bytes), text);
}

PATENTDL_TEST_MAIN(PatentListTest)
#include "tst_patentlist.moc"
