/*
 * Checks the download-list commands against a real DownloadList whose rows point into a fresh
 * temporary folder: removing, clearing, shuffling, deleting files, cancelling, opening, copying,
 * checking files, double-clicking and exporting names. Before each slot, init builds a new
 * prompter, folder and list. The slot builds its rows with fill, which also writes ten-byte files
 * where asked, then runs one command. It checks the rows, the files on disk, the messages the
 * prompter recorded, and the desktop calls that Openings recorded. Active fixes the answer to
 * whether downloads are running, and the shuffle tests pass a seeded QRandomGenerator so the
 * orders they see repeat on every run.
 */
#include "base/legacytext.h"
#include "download/downloadlist.h"
#include "download/downloadsactive.h"
#include "download/filetypecommands.h"
#include "download/listcommands.h"
#include "download/listexport.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>

using Call = FakePrompter::Call;

namespace {
// Reports a downloads-running answer fixed at construction, so each test decides whether guarded
// commands see a busy list.
class Active final : public DownloadsActive
{
public:
    explicit Active(bool on)
        : m_on(on)
    {
    }
    bool downloadsActive() const override { return m_on; }

private:
    bool m_on;
};

// Aggregate-initialised in field order, so {"c", F, "htm", false, true} is a failed htm row, not
// selected, with a file on disk that it wrote itself.
struct Row
{
    QString name;
    DownloadState state;
    QString type = QStringLiteral("pdf");
    bool selected = false;
    bool file = false;   // a file on disk at the row's target path
    bool wroteIt = true; // that file is the row's download, not the user's
};

// Records what the open commands would have the desktop do.
struct Openings
{
    QStringList calls;
    bool revealWorks = true;
    // The returned callbacks append "open ", "reveal ", "folder " or "editor " plus the path to
    // calls, and reveal returns revealWorks so a test can make revealing fail. The lambdas capture
    // this, so the Openings must outlive every use of the openers.
    RowOpeners openers()
    {
        RowOpeners o;
        o.openFile = [this](const QString &f) { calls << QStringLiteral("open ") + f; };
        o.reveal = [this](const QString &f) {
            calls << QStringLiteral("reveal ") + f;
            return revealWorks;
        };
        o.openFolder = [this](const QString &f) { calls << QStringLiteral("folder ") + f; };
        o.openInEditor = [this](const QString &f) { calls << QStringLiteral("editor ") + f; };
        return o;
    }
};

// One- and two-letter aliases keep the Row literals in the tests on one line.
constexpr auto W = DownloadState::Waiting;
constexpr auto D = DownloadState::Downloading;
constexpr auto Done = DownloadState::Done;
constexpr auto F = DownloadState::Failed;
}

// QTest runs the private slots in declaration order and calls init before each of them.
class ListCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void removeCommandsTakeTheirRowsAndLeaveFiles_data();
    void removeCommandsTakeTheirRowsAndLeaveFiles();
    void guardedCommandsRefuseWhileDownloadsRun_data();
    void guardedCommandsRefuseWhileDownloadsRun();
    void clearAsksFirst();
    void emptyListCommandsShowNothingExceptThree();
    void shuffleIsAPermutationThatClearsSelection();
    void shuffleIsUniform();
    void shuffleMovesAtMostTenThousandRows();
    void deleteFilesResetsRowsAndDeletes_data();
    void deleteFilesResetsRowsAndDeletes();
    void cancelSelectedFailsWaitingRows();
    void cancelSelectedRefusedWhileBusy();
    void openCommands_data();
    void openCommands();
    void editorSizeLimit_data();
    void editorSizeLimit();
    void copyNameFillsTheClipboard();
    void checkFilesMarksMissingOnes();
    void doubleClick_data();
    void doubleClick();
    void rowClickShowsExistingPath();
    void exportWritesNamesInTheLegacyCodePage();
    void exportUnfinishedOfADoneListIsEmpty();
    void exportCancelledWritesNothing();
    void exportFailureShowsThePlatformError();

private:
    void fill(const QList<Row> &rows);
    // Where the row's file is expected on disk, computed the same way fill computed it when
    // writing the file.
    QString path(int row) const { return TargetPath(m_list->at(row)); }
    QStringList names() const;

    // All three are rebuilt by init, so no test sees another test's files, rows or prompter calls.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DownloadList> m_list;
    std::unique_ptr<FakePrompter> m_prompter;
};

void ListCommandsTest::init()
{
    m_prompter.reset();
    m_prompter = std::make_unique<FakePrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_list = std::make_unique<DownloadList>();
}

// Each item gets the temporary folder with a trailing '/' and a key made from its name, so names
// must be unique within one fill. Done and failed rows get size and received "10" and percent
// "100%", matching the ten bytes written below. Waiting and downloading rows keep those fields
// empty.
void ListCommandsTest::fill(const QList<Row> &rows)
{
    for (const Row &row : rows) {
        DownloadItem item;
        item.name = row.name;
        item.type = row.type;
        item.state = row.state;
        item.selected = row.selected;
        item.folder = m_dir->path() + QLatin1Char('/');
        item.key = QStringLiteral("http://127.0.0.1/") + row.name;
        if (row.state == Done || row.state == F) {
            item.size = QStringLiteral("10");
            item.received = QStringLiteral("10");
            item.percent = QStringLiteral("100%");
        }
        // Set before append so the stored row carries it. A row with wroteIt false has a file on
        // disk but an empty written field, which marks that file as not the row's own download.
        if (row.file && row.wroteIt)
            item.written = TargetPath(item);
        QVERIFY(m_list->append(item));
        // The file is written after append, at the same TargetPath. A failing QVERIFY here returns
        // only from fill, and QTest still records the failure.
        if (row.file) {
            QFile file(TargetPath(item));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("0123456789");
        }
    }
}

// Row names in current list order, used to compare orders after removing or shuffling.
QStringList ListCommandsTest::names() const
{
    QStringList list;
    for (int row = 0; row < m_list->count(); ++row)
        list << m_list->at(row).name;
    return list;
}

void ListCommandsTest::removeCommandsTakeTheirRowsAndLeaveFiles_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QStringList>("left");
    // Rows from the test: a done, b failed and selected, c failed, d done and selected, e waiting.
    // Selected removes b and d, leaving a, c, e.
    QTest::newRow("选中项: the selected rows go") << int(RemoveWhat::Selected) << QStringList{"a", "c", "e"};
    // b and c are adjacent, so a removal loop that stepped past the row sliding into a removed
    // slot would leave c behind.
    QTest::newRow("全部出错项: rows 2 and 3 both failed, neither is skipped")
        << int(RemoveWhat::Failed) << QStringList{"a", "d", "e"};
    // a and d are the done rows, so b, c and e remain.
    QTest::newRow("完成项: done rows go") << int(RemoveWhat::Done) << QStringList{"b", "c", "e"};
}

void ListCommandsTest::removeCommandsTakeTheirRowsAndLeaveFiles()
{
    QFETCH(int, what);
    QFETCH(QStringList, left);
    fill({{"a", Done, "pdf", false, true},
          {"b", F, "pdf", true, true},
          {"c", F, "htm", false, true},
          {"d", Done, "pdf", true, true},
          {"e", W}});
    // Snapshot of the file names, to show that removing rows deletes nothing on disk.
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);

    const int removed = RemoveRowsCommand(*m_list, Active(false), RemoveWhat(what));

    QCOMPARE(names(), left);
    // For example, Selected leaves three names, so the command must report 5 - 3 = 2 rows removed.
    QCOMPARE(removed, 5 - int(left.size()));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
    QVERIFY(m_prompter->calls().isEmpty());
}

void ListCommandsTest::guardedCommandsRefuseWhileDownloadsRun_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("随机排序列表(打乱)") << "shuffle";
    QTest::newRow("清除 选中项") << "remove";
    QTest::newRow("清空 asks nothing") << "clear";
}

void ListCommandsTest::guardedCommandsRefuseWhileDownloadsRun()
{
    QFETCH(QString, command);
    // The list holds a downloading row, but the refusal comes from the Active flag, not from the
    // rows.
    fill({{"a", Done, "pdf", true}, {"b", D, "pdf", true}, {"c", W, "pdf", true}});
    // A yes is queued, so if clear reached its question it would go ahead. The expected single
    // info call proves it refuses before asking.
    m_prompter->queueAnswer(true);
    const Active running(true);
    int result = 0;
    if (command == QLatin1String("shuffle"))
        result = ShuffleCommand(*m_list, running);
    else if (command == QLatin1String("remove"))
        result = RemoveRowsCommand(*m_list, running, RemoveWhat::Selected);
    else
        result = ClearListCommand(*m_list, running);
    // -1 is the refusal result; the names check below shows no row moved or went away.
    QCOMPARE(result, -1);
    QCOMPARE(names(), (QStringList{"a", "b", "c"}));
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"info", "停止下载以后，才能执行此操作！"}}));
}

void ListCommandsTest::clearAsksFirst()
{
    // The first answer is no, so the command returns 0 and keeps both rows. After a yes it returns
    // the number of rows cleared, here 2. Each call asks once.
    fill({{"a", Done}, {"b", W}});
    m_prompter->queueAnswer(false);
    QCOMPARE(ClearListCommand(*m_list, Active(false)), 0);
    QCOMPARE(m_list->count(), 2);
    m_prompter->queueAnswer(true);
    QCOMPARE(ClearListCommand(*m_list, Active(false)), 2);
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_prompter->calls(),
             (QList<Call>{{"ask", "您确定要清空列表的所有信息吗？"}, {"ask", "您确定要清空列表的所有信息吗？"}}));
}

void ListCommandsTest::emptyListCommandsShowNothingExceptThree()
{
    // The list is empty, and -1 is passed where a row index is expected.
    const Active idle(false);
    Openings openings;
    RemoveRowsCommand(*m_list, idle, RemoveWhat::Selected);
    RemoveRowsCommand(*m_list, idle, RemoveWhat::Failed);
    DeleteFilesCommand(*m_list, DeleteFilesWhat::WebPages);
    CancelSelectedCommand(*m_list, false);
    OpenRowFileCommand(*m_list, -1, openings.openers());
    OpenRowFolderCommand(*m_list, -1, openings.openers());
    OpenRowInEditorCommand(*m_list, -1, openings.openers());
    RowDoubleClicked(*m_list, -1, openings.openers());
    CheckFilesExistCommand(*m_list);
    ExportNamesCommand(*m_list, ExportWhat::All);
    CorrectFileTypesOfList(*m_list, idle);
    // On failure the joined texts show which unexpected messages appeared.
    QVERIFY2(m_prompter->calls().isEmpty(), qPrintable(m_prompter->texts().join(QLatin1Char('|'))));
    QVERIFY(openings.calls.isEmpty());

    // The shuffle still announces itself and "清空" still asks.
    ShuffleCommand(*m_list, idle);
    ClearListCommand(*m_list, idle);
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"info", "随机排序完成！"}, {"ask", "您确定要清空列表的所有信息吗？"}}));
}

void ListCommandsTest::shuffleIsAPermutationThatClearsSelection()
{
    QList<Row> rows;
    // Fifty rows, all selected, with odd indexes done and even ones waiting, so the later check
    // can tie each state to its name.
    for (int i = 0; i < 50; ++i)
        rows.append({QStringLiteral("r%1").arg(i), i % 2 ? Done : W, "pdf", true});
    fill(rows);
    // With seed 7 the order comes out different from the original. The sorted comparison below
    // shows no row was lost or duplicated.
    QRandomGenerator random(7);
    QCOMPARE(ShuffleCommand(*m_list, Active(false), &random), 50);

    QStringList shuffled = names();
    QStringList original;
    for (const Row &row : rows)
        original << row.name;
    QVERIFY(shuffled != original);
    std::sort(shuffled.begin(), shuffled.end());
    std::sort(original.begin(), original.end());
    QCOMPARE(shuffled, original);
    for (int row = 0; row < m_list->count(); ++row) {
        const DownloadItem &item = m_list->at(row);
        QVERIFY(!item.selected);
        QCOMPARE(item.state, item.name.mid(1).toInt() % 2 ? Done : W); // columns travel with the row
        // Key lookup follows the new positions, so the list's key-to-row mapping is updated along
        // with the order.
        QCOMPARE(m_list->rowOfKey(item.key), row);
    }
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"info", "随机排序完成！"}}));

    // One row: unchanged, announced all the same.
    m_list->clear();
    m_prompter->clear();
    fill({{"only", W}});
    // ShuffleList is called directly here, without the downloads check. A single row still counts
    // as 1 and still gets the info message.
    QCOMPARE(ShuffleList(*m_list, true, &random), 1);
    QCOMPARE(names(), QStringList{"only"});
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"info", "随机排序完成！"}}));
}

void ListCommandsTest::shuffleIsUniform()
{
    // Three rows have six orders; 6000 shuffles give each about 1000 times.
    fill({{"a", W}, {"b", W}, {"c", W}});
    // Each order is a binomial count with mean 1000 and standard deviation about sqrt(6000 × 1/6 ×
    // 5/6) ≈ 29, so the 850–1150 band is about five deviations wide on each side.
    QRandomGenerator random(12345);
    std::map<QString, int> seen;
    for (int i = 0; i < 6000; ++i) {
        ShuffleList(*m_list, false, &random);
        // The key is the names joined, such as "bca". Six distinct keys means every order
        // occurred.
        ++seen[names().join(QString())];
    }
    QCOMPARE(int(seen.size()), 6);
    for (const auto &[order, times] : seen)
        QVERIFY2(times > 850 && times < 1150, qPrintable(QStringLiteral("%1 came %2 times").arg(order).arg(times)));
}

void ListCommandsTest::shuffleMovesAtMostTenThousandRows()
{
    QList<Row> rows;
    // Five rows beyond ShuffleMoveLimit, so exactly five cannot be moved.
    for (int i = 0; i < ShuffleMoveLimit + 5; ++i)
        rows.append({QStringLiteral("r%1").arg(i), W});
    fill(rows);
    QRandomGenerator random(3);
    // The result is the number of rows moved, capped at ShuffleMoveLimit.
    QCOMPARE(ShuffleList(*m_list, false, &random), ShuffleMoveLimit);
    // Five rows were never taken: they keep their order at the top.
    QList<int> top;
    for (int row = 0; row < 5; ++row)
        top << m_list->at(row).name.mid(1).toInt();
    // The indexes are read back from names like "r3" → 3. The first five must still be in
    // ascending order.
    QVERIFY(std::is_sorted(top.begin(), top.end()));
    // Nothing was dropped or duplicated by the capped shuffle.
    QCOMPARE(m_list->count(), ShuffleMoveLimit + 5);
}

void ListCommandsTest::deleteFilesResetsRowsAndDeletes_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QStringList>("reset");
    // The type match ignores case, since the "XML" row counts. The waiting htm row is left alone
    // because only done or failed rows qualify.
    QTest::newRow("网页类型文件: done or failed htm, html and xml")
        << int(DeleteFilesWhat::WebPages) << QStringList{"web", "xml", "failedhtml"};
    QTest::newRow("出错项: failed rows of any type")
        << int(DeleteFilesWhat::Failed) << QStringList{"failedhtml", "failedpdf"};
}

void ListCommandsTest::deleteFilesResetsRowsAndDeletes()
{
    QFETCH(int, what);
    QFETCH(QStringList, reset);
    // donepdf and waitinghtm must survive both cases untouched. usersfile is a failed htm row
    // whose file was not written by it.
    fill({{"web", Done, "htm", false, true},
          {"xml", Done, "XML", false, true},
          {"failedhtml", F, "html", false, true},
          {"failedpdf", F, "pdf", false, true},
          {"donepdf", Done, "pdf", false, true},
          {"waitinghtm", W, "htm", false, true},
          // Failed before it wrote anything: the file under its name is the
          // user's own.
          {"usersfile", F, "htm", false, true, false}});
    DeleteFilesCommand(*m_list, DeleteFilesWhat(what));
    for (int row = 0; row < m_list->count(); ++row) {
        const DownloadItem &item = m_list->at(row);
        // usersfile matches both selections, so its row is reset in either case.
        const bool wasReset = reset.contains(item.name) || item.name == QLatin1String("usersfile");
        // Reset rows lose their file, except usersfile: its empty written field keeps the user's
        // file on disk.
        QCOMPARE(QFile::exists(path(row)), !wasReset || item.name == QLatin1String("usersfile"));
        // Resetting clears written, so the row no longer claims a file.
        QVERIFY(item.written.isEmpty() || !wasReset);
        // The three progress texts are empty exactly for reset rows and waiting rows, which fill
        // never gave them. donepdf, for example, keeps "10", "10" and "100%".
        QCOMPARE(item.size.isEmpty() && item.received.isEmpty() && item.percent.isEmpty(), wasReset || item.state == W);
        // The key is never touched, so each row can still be fetched again from the same address.
        QCOMPARE(item.key, QStringLiteral("http://127.0.0.1/") + item.name);
    }
    // State and Type stay.
    QCOMPARE(m_list->at(0).state, Done);
    QCOMPARE(m_list->at(1).type, QStringLiteral("XML"));
    QCOMPARE(m_list->at(2).state, F);
}

void ListCommandsTest::cancelSelectedFailsWaitingRows()
{
    // Only a is both selected and waiting. b is not selected, c is done and d is downloading, so
    // the count is 1.
    fill({{"a", W, "pdf", true}, {"b", W}, {"c", Done, "pdf", true}, {"d", D, "pdf", true}});
    QCOMPARE(CancelSelectedCommand(*m_list, false), 1);
    QCOMPARE(m_list->at(0).state, F);
    QCOMPARE(m_list->at(1).state, W);
    QCOMPARE(m_list->at(2).state, Done);
    QCOMPARE(m_list->at(3).state, D);
    QVERIFY(m_prompter->calls().isEmpty());
}

void ListCommandsTest::cancelSelectedRefusedWhileBusy()
{
    fill({{"a", W, "pdf", true}});
    // true as the second argument refuses with -1 and an error message, leaving the row waiting.
    QCOMPARE(CancelSelectedCommand(*m_list, true), -1);
    QCOMPARE(m_list->at(0).state, W);
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"error", "停止下载后方可设置！"}}));
}

void ListCommandsTest::openCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("folderThere");
    QTest::addColumn<bool>("revealWorks");
    // %2 stands for the row's folder, which is used when only the folder can be opened.
    QTest::addColumn<QString>("opened"); // what the desktop was asked, with the row's path as %1
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("打开下载文件") << "file" << true << true << true << "open %1" << QStringList();
    QTest::newRow("打开下载文件, file gone") << "file" << false << true << true << "" << QStringList{"该文件不存在！"};
    QTest::newRow("打开所在文件夹 reveals the file")
        << "folder" << true << true << true << "reveal %1" << QStringList();
    QTest::newRow("打开所在文件夹, reveal fails")
        << "folder" << true << true << false << "reveal %1" << QStringList{"打开失败！"};
    QTest::newRow("打开所在文件夹 without the file opens the folder")
        << "folder" << false << true << true << "folder %2" << QStringList();
    QTest::newRow("打开所在文件夹, folder gone")
        << "folder" << false << false << true << "" << QStringList{"文件夹不存在！"};
    QTest::newRow("用记事本打开文件") << "editor" << true << true << true << "editor %1" << QStringList();
    QTest::newRow("用记事本打开文件, file gone")
        << "editor" << false << true << true << "" << QStringList{"该文件不存在！"};
}

void ListCommandsTest::openCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, fileThere);
    QFETCH(bool, folderThere);
    QFETCH(bool, revealWorks);
    QFETCH(QString, opened);
    QFETCH(QStringList, messages);
    // Row 1 is the row under test. Row 0 always has a file, so a command acting on the wrong row
    // would show up in the calls.
    fill({{"other", Done, "pdf", false, true}, {"row", Done, "pdf", false, fileThere}});
    if (!folderThere)
        m_list->setFolder(1, m_dir->filePath(QStringLiteral("gone/")));
    Openings openings;
    openings.revealWorks = revealWorks;
    if (command == QLatin1String("file"))
        OpenRowFileCommand(*m_list, 1, openings.openers());
    else if (command == QLatin1String("folder"))
        OpenRowFolderCommand(*m_list, 1, openings.openers());
    else
        OpenRowInEditorCommand(*m_list, 1, openings.openers());
    // The substitution works on a copy of opened. An empty pattern means the desktop must not be
    // asked at all.
    const QStringList expected = opened.isEmpty()
        ? QStringList()
        : QStringList{QString(opened).replace("%1", path(1)).replace("%2", m_list->at(1).folder)};
    QCOMPARE(openings.calls, expected);
    QCOMPARE(m_prompter->texts(), messages);
    // Every message the open commands show is of the error kind.
    for (const Call &call : m_prompter->calls())
        QCOMPARE(call.kind, QStringLiteral("error"));
}

void ListCommandsTest::editorSizeLimit_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("opens");
    // 2097152 is 2048 × 1024 bytes: the largest file the editor command still opens.
    QTest::newRow("exactly 2048 KB opens") << qint64(2097152) << true;
    QTest::newRow("one byte more is too big") << qint64(2097153) << false;
}

void ListCommandsTest::editorSizeLimit()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, opens);
    // The txt row gets no file from fill; the test creates it with resize to the exact size.
    fill({{"big", Done, "txt"}});
    QFile file(path(0));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(bytes));
    file.close();
    Openings openings;
    OpenRowInEditorCommand(*m_list, 0, openings.openers());
    QCOMPARE(openings.calls.size(), opens ? 1 : 0);
    const QList<Call> expected = opens ? QList<Call>()
                                       : QList<Call>{{"error", "该文件太大，超过了2M，不便于用记事本打开！"}};
    QCOMPARE(m_prompter->calls(), expected);
}

void ListCommandsTest::copyNameFillsTheClipboard()
{
    fill({{"first", W}, {"EP1234567-002", W}});
    // The clipboard is preset to "old", so a command that did nothing would fail the comparison.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    CopyRowNameCommand(*m_list, 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("EP1234567-002"));
}

void ListCommandsTest::checkFilesMarksMissingOnes()
{
    // The row that is done but has no file and the row that is waiting with no file get the
    // missing-file text, so the count is 2. The downloading row keeps its empty percent.
    fill({{"here", Done, "pdf", false, true}, {"gone", Done}, {"waiting", W}, {"running", D, "pdf", false, true}});
    QCOMPARE(CheckFilesExistCommand(*m_list), 2);
    QCOMPARE(m_list->at(0).percent, QStringLiteral("100%"));
    QCOMPARE(m_list->at(1).percent, QStringLiteral("不存在"));
    QCOMPARE(m_list->at(2).percent, QStringLiteral("不存在"));
    // The done row with a file keeps "100%".
    QCOMPARE(m_list->at(3).percent, QString());
    QCOMPARE(m_list->at(1).state, Done); // only the text changes
    QVERIFY(m_prompter->calls().isEmpty());
}

void ListCommandsTest::doubleClick_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("done: the file opens") << int(Done) << true << int(Done) << true << QStringList();
    QTest::newRow("done, file gone") << int(Done) << false << int(Done) << false << QStringList{"文件不存在！"};
    // A failed row is queued again as waiting, and its file is deleted.
    QTest::newRow("failed: queued again, file deleted") << int(F) << true << int(W) << false << QStringList();
    QTest::newRow("waiting: nothing") << int(W) << true << int(W) << false << QStringList();
    QTest::newRow("downloading: nothing") << int(D) << true << int(D) << false << QStringList();
}

void ListCommandsTest::doubleClick()
{
    QFETCH(int, state);
    QFETCH(bool, fileThere);
    QFETCH(int, stateAfter);
    QFETCH(bool, opened);
    QFETCH(QStringList, messages);
    fill({{"row", DownloadState(state), "html", false, fileThere}});
    // A key holding two addresses joined by '|' shows that requeueing leaves the key exactly as
    // set.
    m_list->setKey(0, QStringLiteral("http://a/x|http://b/x"));
    // Copied before the call, so the checks below compare against the untouched row.
    const DownloadItem before = m_list->at(0);
    Openings openings;
    RowDoubleClicked(*m_list, 0, openings.openers());

    const DownloadItem &after = m_list->at(0);
    QCOMPARE(int(after.state), stateAfter);
    QCOMPARE(openings.calls, opened ? QStringList{QStringLiteral("open ") + path(0)} : QStringList());
    QCOMPARE(m_prompter->texts(), messages);
    QCOMPARE(after.type, before.type); // Type and Key are left as they were
    QCOMPARE(after.key, before.key);
    // Requeueing a failed row removes its file and clears size, received and percent. The other
    // states keep both the file and the percent.
    if (DownloadState(state) == F) {
        QVERIFY(!QFile::exists(path(0)));
        QVERIFY(after.size.isEmpty() && after.received.isEmpty() && after.percent.isEmpty());
    } else {
        QCOMPARE(QFile::exists(path(0)), fileThere);
        QCOMPARE(after.percent, before.percent);
    }
}

void ListCommandsTest::rowClickShowsExistingPath()
{
    fill({{"here", Done, "pdf", false, true}, {"gone", Done}});
    // The status text is the file's path when it exists. It is empty when the file is missing or
    // the index is past the last row, as 7 is here.
    QCOMPARE(RowClickedStatus(*m_list, 0), path(0));
    QCOMPARE(RowClickedStatus(*m_list, 1), QString());
    QCOMPARE(RowClickedStatus(*m_list, 7), QString());
}

void ListCommandsTest::exportWritesNamesInTheLegacyCodePage()
{
    // Names are written in this code page, with CRLF line ends and in list order.
    SetLegacyCodePageForTesting("GBK");
    fill({{"专利一-001", Done}, {"b", F}, {"c", W}});
    const QString target = m_dir->filePath(QStringLiteral("names"));
    // A longer file already exists at the target, so the exact comparison also proves the export
    // replaces it rather than writing over its start.
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older and much longer list that must be replaced entirely\r\n");
    old.close();

    m_prompter->queueAnswer(target);
    QVERIFY(ExportNamesCommand(*m_list, ExportWhat::All));
    QFile written(target); // the name is used as typed: no ".txt" added
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("\xd7\xa8\xc0\xfb\xd2\xbb-001\r\nb\r\nc\r\n"));
    written.close();

    m_prompter->queueAnswer(target);
    // Unfinished leaves out the done row, so only b and c are written.
    QVERIFY(ExportNamesCommand(*m_list, ExportWhat::Unfinished));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("b\r\nc\r\n"));
    SetLegacyCodePageForTesting({});
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"saveFile", "导出名称"}, {"saveFile", "导出名称"}}));
}

void ListCommandsTest::exportUnfinishedOfADoneListIsEmpty()
{
    fill({{"a", Done}, {"b", Done}});
    const QString target = m_dir->filePath(QStringLiteral("names.txt"));
    m_prompter->queueAnswer(target);
    // A list that is all done still gives a successful export, producing an empty file.
    QVERIFY(ExportNamesCommand(*m_list, ExportWhat::Unfinished));
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.size(), 0);
}

void ListCommandsTest::exportCancelledWritesNothing()
{
    fill({{"a", Done}});
    // No answer is queued, so the save prompt returns no path. The command reports false and
    // creates no file.
    QVERIFY(!ExportNamesCommand(*m_list, ExportWhat::All));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"saveFile", "导出名称"}}));
}

void ListCommandsTest::exportFailureShowsThePlatformError()
{
    fill({{"a", Done}});
    // A folder that is a plain file cannot hold the export, whoever runs the test.
    const QString blocker = m_dir->filePath(QStringLiteral("plainfile"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A path inside a plain file cannot be created, so opening it for writing fails.
    m_prompter->queueAnswer(blocker + QStringLiteral("/names.txt"));
    QVERIFY(!ExportNamesCommand(*m_list, ExportWhat::All));
    // The first call is the save prompt and the second must be an error that carries the
    // platform's own text.
    QCOMPARE(m_prompter->calls().size(), 2);
    const Call error = m_prompter->calls().at(1);
    QCOMPARE(error.kind, QStringLiteral("error"));
    QVERIFY(!error.text.isEmpty());
}

// The moc include is needed because the Q_OBJECT class is defined in this source file.
PATENTDL_TEST_MAIN(ListCommandsTest)
#include "tst_listcommands.moc"
