/*
 * Tests MergeRunner, which checks the merge list and output path, runs an external merge program
 * on the listed PDFs and reports through prompts and a view. init builds a fresh folder under the
 * test home, a fake prompter whose calls are recorded and whose answers can be queued, the list
 * model, a recording view and the runner. The runner starts out pointed at the merge program named
 * by an environment variable; several tests swap in shell scripts that do nothing, sleep, touch a
 * marker or copy a prepared file. Each test runs a merge to its end, then compares prompts, the
 * view's log, the runner's status and the files left on disk.
 */
#include "pdf/mergelist.h"
#include "pdf/mergeoutput.h"
#include "pdf/mergerunner.h"
#include "pdf/pdfcheck.h"
#include "pdf/recyclebin.h"
#include "support/pdfreader.h"
#include "support/pdfsamples.h"
#include "support/recordingview.h"
#include "support/fakeprompter.h"
#include "support/readonlyfolder.h"
#include "support/testmain.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

namespace {
using Calls = QList<FakePrompter::Call>;
// Builds an expected prompter call of kind "error"; Info and Ask do the same for the other two
// kinds the tests compare.
FakePrompter::Call Error(const QString &text)
{
    return {QStringLiteral("error"), text};
}
FakePrompter::Call Info(const QString &text)
{
    return {QStringLiteral("info"), text};
}
FakePrompter::Call Ask(const QString &text)
{
    return {QStringLiteral("ask"), text};
}

// A stand-in merge program: a shell script with the given body.
QString WriteScript(const QString &path, const QByteArray &body)
{
    // Puts a shebang line before the body.
    WriteBytes(path, "#!/bin/sh\n" + body + "\n");
    // Makes the script executable by its owner, so the runner can start it as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A stand-in merge program's body that writes the file at `joined` as its output.
QByteArray WriteJoined(const QString &joined)
{
    // The empty loop leaves $last holding the script's last argument, and the prepared file is
    // copied onto that path. The prepared path goes inside single quotes in the script text.
    return "for last; do :; done\ncp '" + QFile::encodeName(joined) + "' \"$last\"";
}
}

class MergeRunnerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusals_data();
    void refusals();
    void outputPathIsRememberedEvenWithAnEmptyList();
    void folderThatCannotBeMade();
    void workFolderThatCannotBeMade();
    void preCheckStopsBeforeTheProgramRuns();
    void missingProgram();
    void programThatWritesNothing();
    void sizeTest_data();
    void sizeTest();
    void realMergeKeepsListOrder();
    void yesSendsSourcesToTrashButKeepsTheResult();
    void yesNamesTheSourcesThatStay();
    void damagedInputsGiveNoJoinedFile_data();
    void damagedInputsGiveNoJoinedFile();
    void destroyedMidMergeLeavesNothingBehind();
    void joinedFileThatIsNotWholeIsNoJoinedFile_data();
    void joinedFileThatIsNotWholeIsNoJoinedFile();

private:
    // Runs a merge to its end; false when it never ended.
    bool runMerge(const QString &output, bool checkFirst = false);
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void addSamples(const QList<QStringList> &pages);
    QStringList leftovers() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<MergeListModel> m_list;
    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<MergeRunner> m_runner;
};

void MergeRunnerTest::init()
{
    UseFreshSettings();
    // Under the test home, so the trash is on the same file system.
    m_dir = std::make_unique<QTemporaryDir>(TestHome() + QStringLiteral("/merge-XXXXXX"));
    m_prompter = std::make_unique<FakePrompter>();
    m_list = std::make_unique<MergeListModel>();
    m_view = std::make_unique<RecordingView>();
    m_runner = std::make_unique<MergeRunner>(*m_list, *m_view);
    m_runner->setProgram(qEnvironmentVariable("PATENTDL_BIN_DIR") + QStringLiteral("/patentdl-merge"));
}

// The runner was built with references to the list and the view, so it is reset first. The folder
// goes last, after the runner has had its chance to remove its work files there.
void MergeRunnerTest::cleanup()
{
    m_runner.reset();
    m_view.reset();
    m_list.reset();
    m_prompter.reset();
    m_dir.reset();
}

// start can emit finished before returning, so the spy is checked before waiting. The wait lasts
// up to 20000 ms, and success needs exactly one finished signal with the runner no longer running.
bool MergeRunnerTest::runMerge(const QString &output, bool checkFirst)
{
    QSignalSpy finished(m_runner.get(), &MergeRunner::finished);
    m_runner->start(output, checkFirst);
    if (finished.isEmpty() && !finished.wait(20000))
        return false;
    return finished.size() == 1 && !m_runner->isRunning();
}

// Writes one PDF per entry, whose pages carry the given marker texts, and adds them to the list in
// that order. For i = 1 the name is "EP1_0002.pdf": the index, then i + 1 padded to four digits.
void MergeRunnerTest::addSamples(const QList<QStringList> &pages)
{
    QStringList names;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        names << QStringLiteral("EP%1_%2.pdf").arg(i).arg(i + 1, 4, 10, QLatin1Char('0'));
        QVERIFY(WriteBytes(path(names.last()), MakePdf(pages.at(i))));
    }
    m_list->addFiles(m_dir->path(), names);
}

QStringList MergeRunnerTest::leftovers() const
{
    // Hidden entries with the work-file prefix; destroyedMidMergeLeavesNothingBehind shows they
    // exist while a merge runs.
    return QDir(m_dir->path()).entryList({QStringLiteral(".patentdl-merge-*")}, QDir::AllEntries | QDir::Hidden);
}

// An output starting with "=" is used as given, without the test folder, to give a name with no
// folder part.
void MergeRunnerTest::refusals_data()
{
    QTest::addColumn<QString>("output"); // relative to the test folder unless absolute
    QTest::addColumn<bool>("sourceMissing");
    QTest::addColumn<QString>("message");
    QTest::newRow("a listed file is gone") << "out.pdf" << true << MergeText::SourceMissing;
    QTest::newRow("no folder part") << "=out.pdf" << false << MergeText::BadPath;
    QTest::newRow("name only an extension") << ".pdf" << false << MergeText::BadName;
    QTest::newRow("name only spaces") << "   " << false << MergeText::BadName;
    // ".PDF" is refused as a name, just as ".pdf" is.
    QTest::newRow("name too short: .PDF") << ".PDF" << false << MergeText::BadName;
    QTest::newRow("not a pdf name") << "result.txt" << false << MergeText::BadType;
    QTest::newRow("ends in a separator") << "sub/" << false << MergeText::BadName;
}

// Every refusal gives its own error and then the general failed message. The view logs the ready
// status, the failed status and a hide between the two merge entries, and shows no panel.
void MergeRunnerTest::refusals()
{
    QFETCH(QString, output);
    QFETCH(bool, sourceMissing);
    QFETCH(QString, message);
    addSamples({{"A"}, {"B"}});
    if (sourceMissing)
        QVERIFY(QFile::remove(m_list->item(1).key));
    const QString target = output.startsWith(QLatin1Char('=')) ? output.mid(1) : path(output);
    QVERIFY(runMerge(target));
    QCOMPARE(m_prompter->calls(), (Calls{Error(message), Error(MergeText::FailedMessage)}));
    QCOMPARE(
        m_view->log,
        (QStringList{"merge:0", "status:" + MergeText::Ready, "status:" + MergeText::FailedStatus, "hide", "merge:1"}));
    QCOMPARE(m_runner->status(), MergeText::FailedStatus);
    QVERIFY(!m_runner->succeeded());
}

// With an empty list, the output path is still remembered by the view, but nothing is logged or
// prompted.
void MergeRunnerTest::outputPathIsRememberedEvenWithAnEmptyList()
{
    QVERIFY(runMerge(path(QStringLiteral("x.pdf"))));
    QCOMPARE(m_view->remembered, QStringList{path(QStringLiteral("x.pdf"))});
    QVERIFY(m_view->log.isEmpty());
    QVERIFY(m_prompter->calls().isEmpty());
}

// A folder that cannot be made gives only the BadFolder error. The log has no panel, hide or
// failed status, unlike a refusal.
void MergeRunnerTest::folderThatCannotBeMade()
{
    addSamples({{"A"}});
    // A folder cannot be made below a file.
    QVERIFY(WriteBytes(path(QStringLiteral("plain")), "x"));
    QVERIFY(runMerge(path(QStringLiteral("plain/sub/out.pdf"))));
    QCOMPARE(m_prompter->calls(), Calls{Error(MergeText::BadFolder)});
    QCOMPARE(m_view->log, (QStringList{"merge:0", "status:" + MergeText::Ready, "merge:1"}));
}

// Here the output folder exists but cannot be written. The error is the same BadFolder, but the
// log shows the panel and a hide.
void MergeRunnerTest::workFolderThatCannotBeMade()
{
    addSamples({{"A"}});
    QString folder = path(QStringLiteral("readonly"));
    QVERIFY(QDir().mkdir(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Permissions do not stop root; a folder of the kernel's does.
    if (geteuid() == 0)
        folder = QStringLiteral("/proc");
    QVERIFY(runMerge(folder + QStringLiteral("/out.pdf")));
    QCOMPARE(m_prompter->calls(), Calls{Error(MergeText::BadFolder)});
    QCOMPARE(m_view->log,
             (QStringList{"merge:0", "status:" + MergeText::Ready, "panel:" + MergeText::Panel, "hide", "merge:1"}));
    // Gives write permission back so the temporary folder can be removed.
    QFile::setPermissions(path(QStringLiteral("readonly")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// With checkFirst set, a source that is not a PDF is marked failed in the list and the merge is
// refused. The script never runs, since its marker is absent, and the status returns to Ready.
void MergeRunnerTest::preCheckStopsBeforeTheProgramRuns()
{
    addSamples({{"A"}, {"B"}});
    QVERIFY(WriteBytes(m_list->item(1).key, "<html>not found</html>"));
    const QString marker = path(QStringLiteral("ran"));
    m_runner->setProgram(WriteScript(path(QStringLiteral("fake.sh")), "touch '" + marker.toUtf8() + "'"));
    QVERIFY(runMerge(path(QStringLiteral("out.pdf")), true));
    QCOMPARE(m_prompter->calls(), Calls{Error(MergeText::CheckRefused)});
    QVERIFY(!m_list->item(0).failed);
    QVERIFY(m_list->item(1).failed);
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(m_view->log.last(), QStringLiteral("merge:1"));
    QCOMPARE(m_runner->status(), MergeText::Ready);
}

// A program path that does not exist gives only the failed message and the failed status.
void MergeRunnerTest::missingProgram()
{
    addSamples({{"A"}});
    m_runner->setProgram(path(QStringLiteral("no-such-program")));
    QVERIFY(runMerge(path(QStringLiteral("out.pdf"))));
    QCOMPARE(m_prompter->calls(), Calls{Error(MergeText::FailedMessage)});
    QCOMPARE(m_runner->status(), MergeText::FailedStatus);
}

// A program that exits well but writes nothing gives the NoJoinedFile status without any prompt.
// It leaves no output file and no work files.
void MergeRunnerTest::programThatWritesNothing()
{
    addSamples({{"A"}, {"B"}});
    m_runner->setProgram(WriteScript(path(QStringLiteral("fake.sh")), "exit 0"));
    QVERIFY(runMerge(path(QStringLiteral("out.pdf"))));
    QVERIFY(m_prompter->calls().isEmpty());
    QCOMPARE(m_view->log,
             (QStringList{"merge:0", "status:" + MergeText::Ready, "panel:" + MergeText::Panel,
                          "status:" + MergeText::Merging, "status:" + MergeText::NoJoinedFile, "refresh", "hide",
                          "merge:1"}));
    QVERIFY(leftovers().isEmpty());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.pdf"))));
}

// Three 100 KB sources total 307200 bytes. A joined size within 30720 bytes either way, ends
// included, counts as plausible: 276480 to 337920 bytes. So 260 KB, 40960 bytes short, fails and
// 280 KB, 20480 short, passes.
void MergeRunnerTest::sizeTest_data()
{
    QTest::addColumn<qint64>("joined");
    QTest::addColumn<bool>("plausible");
    const qint64 sources = 3 * 100 * 1024;
    QTest::newRow("260 KB from 300 KB: 40 KB off") << qint64(260 * 1024) << false;
    QTest::newRow("280 KB from 300 KB: 20 KB off") << qint64(280 * 1024) << true;
    QTest::newRow("exactly 30 KB less") << sources - 30 * 1024 << true;
    QTest::newRow("one byte more than 30 KB less") << sources - 30 * 1024 - 1 << false;
    QTest::newRow("exactly 30 KB more") << sources + 30 * 1024 << true;
    QTest::newRow("one byte more than 30 KB more") << sources + 30 * 1024 + 1 << false;
}

// A plausible size gives the completed status with that size and asks about deleting the sources.
// Any other size gives Suspicious and no question. In both cases the list keeps its three rows.
void MergeRunnerTest::sizeTest()
{
    QFETCH(qint64, joined);
    QFETCH(bool, plausible);
    QStringList names{"a.pdf", "b.pdf", "c.pdf"};
    for (const QString &name : names)
        QVERIFY(WriteBytes(path(name), MakePdfOfSize({name}, 100 * 1024)));
    m_list->addFiles(m_dir->path(), names);
    // Joined whole, of that size.
    const QString made = path(QStringLiteral("made.pdf"));
    QVERIFY(WriteBytes(made, MakePdfOfSize({"A", "B", "C"}, joined)));
    m_runner->setProgram(WriteScript(path(QStringLiteral("fake.sh")), WriteJoined(made)));
    const QString output = path(QStringLiteral("out.pdf"));
    QVERIFY(runMerge(output));
    QCOMPARE(QFileInfo(output).size(), joined); // the joined file stays either way
    if (plausible) {
        QCOMPARE(m_runner->status(), CompletedStatus(joined));
        QCOMPARE(m_prompter->calls(), Calls{Ask(MergeText::AskDelete)});
    } else {
        QCOMPARE(m_runner->status(), MergeText::Suspicious);
        QVERIFY(m_prompter->calls().isEmpty());
    }
    QCOMPARE(m_list->rowCount(), 3);
    QVERIFY(leftovers().isEmpty());
}

// moveUp({2}) moves the third row above the second, so the pages come out in A, C, B order. The
// upper-case ".PDF" output is accepted.
void MergeRunnerTest::realMergeKeepsListOrder()
{
    addSamples({{"A1", "A2"}, {"B1"}, {"C1", "C2", "C3"}});
    m_list->moveUp({2}); // C before B
    const QString output = path(QStringLiteral("EP_all.PDF"));
    QVERIFY(WriteBytes(output, "an older file, replaced without a question"));
    QVERIFY(runMerge(output));
    QCOMPARE(PageMarkers(output), (QStringList{"A1", "A2", "C1", "C2", "C3", "B1"}));
    QCOMPARE(m_runner->status(), CompletedStatus(QFileInfo(output).size()));
    QVERIFY(m_runner->succeeded());
    QCOMPARE(m_prompter->calls(), Calls{Ask(MergeText::AskDelete)});
    QCOMPARE(m_list->rowCount(), 3); // answered No: the sources stay
    QVERIFY(QFile::exists(m_list->item(0).key));
    QCOMPARE(
        m_view->log,
        (QStringList{"merge:0", "status:" + MergeText::Ready, "panel:" + MergeText::Panel,
                     "status:" + MergeText::Merging, "status:" + m_runner->status(), "refresh", "hide", "merge:1"}));
    QVERIFY(leftovers().isEmpty());
}

// Answering Yes sends the sources to the trash, then reports the delete done.
void MergeRunnerTest::yesSendsSourcesToTrashButKeepsTheResult()
{
    addSamples({{"A"}, {"B"}});
    // The joined file takes the place of the first source.
    const QString output = m_list->item(0).key;
    const QString second = m_list->item(1).key;
    m_prompter->queueAnswer(true);
    QVERIFY(runMerge(output));
    QVERIFY(m_runner->succeeded());
    QCOMPARE(m_prompter->calls(), (Calls{Ask(MergeText::AskDelete), Info(DeleteDoneText)}));
    QVERIFY(!QFile::exists(second));
    // The trashed file is looked for under the generic data location's Trash/files folder.
    const QString trashed = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash/files/") + QFileInfo(second).fileName();
    QVERIFY2(QFile::exists(trashed), qPrintable(trashed));
    QCOMPARE(PageMarkers(output), (QStringList{"A", "B"}));
    QCOMPARE(m_list->keys(), QStringList{output});
    QVERIFY(leftovers().isEmpty());
}

// Sources in a folder that lets nothing out stay, with their rows, and the
// message names them instead of calling the delete done.
void MergeRunnerTest::yesNamesTheSourcesThatStay()
{
    // Skipped when a read-only folder does not stop this process from removing files.
    if (!ReadOnlyFolder::KeepsOut())
        QSKIP("read-only folders do not keep this process out");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("in")));
    const QStringList sources{path(QStringLiteral("in/a.pdf")), path(QStringLiteral("in/b.pdf"))};
    QVERIFY(WriteBytes(sources.at(0), MakePdf({"A"})));
    QVERIFY(WriteBytes(sources.at(1), MakePdf({"B"})));
    m_list->addFiles(path(QStringLiteral("in")), {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    m_prompter->queueAnswer(true);
    const QString output = path(QStringLiteral("out.pdf"));
    {
        // The folder stays read-only only for this block, so the sources can still be checked and
        // removed afterwards.
        const ReadOnlyFolder locked(path(QStringLiteral("in")));
        QVERIFY(runMerge(output));
    }
    QVERIFY(m_runner->succeeded());
    // The error gives the count of sources that stayed, then their full paths, one per line.
    QCOMPARE(m_prompter->calls(),
             (Calls{Ask(MergeText::AskDelete),
                    Error(QStringLiteral("以下 2 个文件未能删除，仍在原处：\n") + sources.join(QLatin1Char('\n')))}));
    QVERIFY(QFile::exists(sources.at(0)) && QFile::exists(sources.at(1)));
    QCOMPARE(m_list->keys(), sources);
    QCOMPARE(PageMarkers(output), (QStringList{"A", "B"}));
}

// The real merge program meets a source that is not a whole PDF.
void MergeRunnerTest::damagedInputsGiveNoJoinedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = MakePdf({"X"});
    QTest::newRow("web page named .pdf") << QByteArray("<html><body>404</body></html>");
    QTest::newRow("empty file") << QByteArray();
    // Cuts the good PDF off 40 bytes before its "xref" keyword.
    QTest::newRow("cut off before its cross-reference table") << good.left(good.indexOf("xref") - 40);
}

// A damaged second source gives the NoJoinedFile status, no output file and no work files left
// behind.
void MergeRunnerTest::damagedInputsGiveNoJoinedFile()
{
    QFETCH(QByteArray, bytes);
    addSamples({{"A"}, {"B"}});
    QVERIFY(WriteBytes(m_list->item(1).key, bytes));
    const QString output = path(QStringLiteral("out.pdf"));
    QVERIFY(runMerge(output));
    QCOMPARE(m_runner->status(), MergeText::NoJoinedFile);
    QVERIFY(!QFile::exists(output));
    QVERIFY(leftovers().isEmpty());
}

// The script sleeps, so the merge is still running when the runner is destroyed.
void MergeRunnerTest::destroyedMidMergeLeavesNothingBehind()
{
    addSamples({{"A"}});
    m_runner->setProgram(WriteScript(path(QStringLiteral("slow.sh")), "exec sleep 30"));
    QSignalSpy finished(m_runner.get(), &MergeRunner::finished);
    m_runner->start(path(QStringLiteral("out.pdf")), false);
    // Waits until the view shows the merging status, by which time work files exist.
    QTRY_COMPARE(m_view->status, MergeText::Merging);
    QVERIFY(!leftovers().isEmpty());
    m_runner.reset(); // the window closed
    // Destroying the runner during a merge removes its work files.
    QVERIFY(leftovers().isEmpty());
}

// The merge program ended well, but its file does not read whole with every
// page (as a full disk leaves it): nothing joined, the older output stays and
// no source is offered for deleting.
void MergeRunnerTest::joinedFileThatIsNotWholeIsNoJoinedFile_data()
{
    QTest::addColumn<QByteArray>("joined");
    const QByteArray whole = MakePdf({"A", "B"});
    QTest::newRow("cut short") << whole.left(whole.size() / 2);
    // Cuts the PDF just before its last "startxref" keyword.
    QTest::newRow("cut before its last line") << whole.left(whole.lastIndexOf("startxref"));
    QTest::newRow("a page short") << MakePdf({"A"});
}

// Each joined file fails the whole-file check, so the older output is left byte for byte. No
// question is asked, and both rows stay in the list.
void MergeRunnerTest::joinedFileThatIsNotWholeIsNoJoinedFile()
{
    QFETCH(QByteArray, joined);
    addSamples({{"A"}, {"B"}});
    const QString made = path(QStringLiteral("made.pdf"));
    QVERIFY(WriteBytes(made, joined));
    m_runner->setProgram(WriteScript(path(QStringLiteral("fake.sh")), WriteJoined(made)));
    const QString output = path(QStringLiteral("out.pdf"));
    QVERIFY(WriteBytes(output, "an older file"));
    QVERIFY(runMerge(output));
    QCOMPARE(m_runner->status(), MergeText::NoJoinedFile);
    QVERIFY(!m_runner->succeeded());
    QVERIFY(m_prompter->calls().isEmpty());
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("an older file"));
    QCOMPARE(m_list->rowCount(), 2);
    QVERIFY(leftovers().isEmpty());
}

PATENTDL_TEST_MAIN(MergeRunnerTest)
#include "tst_merge.moc"
