/*
 * Drives Form_Copy_Move through its widgets over files in two temporary folders, with fresh
 * settings, the saved folder list removed and messages recorded by FakePrompter for each test. A
 * test picks a rule's radio button, types a destination into Combo1, hands over files with
 * setFiles and starts with Command1 through run(). run() waits until running() is false and the
 * button shows its start caption again. Checks cover where the source's bytes land under each
 * rule, what goes into settings and the folder list, how failures are reported, and how stopping
 * or closing mid-run ends a CopyRun that copies in slices of SliceBytes.
 */
#include "ui/combolist.h"
#include "base/folders.h"
#include "base/savefolder.h"
#include "base/settingskeys.h"
#include "support/fakeprompter.h"
#include "support/readonlyfolder.h"
#include "support/testmain.h"
#include "tools/ui/copydialog.h"
#include "tools/copyrun.h"
#include "tools/copysettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

// Runs of the copy dialog over files in temporary folders.
class CopyDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void existingTarget_data();
    void existingTarget();
    void loadShowsStoredFolderAndRule();
    void emptyListCreatesFolderSavesAndStaysQuiet();
    void defaultTargetInAHiddenFolderStaysAsItIs();
    void destinationWithoutTrailingSeparator();
    void folderThatCannotBeMade();
    void sourceInDestinationIsLeftAlone();
    void folderDifferingOnlyInCaseIsAnother();
    void failuresAreSaid_data();
    void failuresAreSaid();
    void vanishedSourceIsDropped();
    void stopEndsAfterTheCurrentFile();
    void largeFileCopiesInSlicesAndClosingLeavesNothing();
    void targetKeepsTheSourceTime();

private:
    QString source(const QString &name, const QByteArray &content);
    QString target(const QString &name) const { return m_out->filePath(name); }
    static QByteArray read(const QString &path);
    // Presses "开始" and waits for the run's end.
    void run(Form_Copy_Move &dialog);
    void setFolder(Form_Copy_Move &dialog, const QString &folder);

    std::unique_ptr<QTemporaryDir> m_in;
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<FakePrompter> m_prompts;
};

void CopyDialogTest::init()
{
    UseFreshSettings();
    // The saved folder list lives in its own file, apart from the settings, so it is removed by
    // hand before and after each test.
    QFile::remove(SaveListPath());
    m_in = std::make_unique<QTemporaryDir>();
    m_out = std::make_unique<QTemporaryDir>();
    m_prompts = std::make_unique<FakePrompter>();
}

void CopyDialogTest::cleanup()
{
    m_prompts.reset();
    m_out.reset();
    m_in.reset();
    QFile::remove(SaveListPath());
}

QString CopyDialogTest::source(const QString &name, const QByteArray &content)
{
    const QString path = m_in->filePath(name);
    QFile file(path);
    // The path comes back even when writing failed; tests that need the bytes check them later.
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QByteArray CopyDialogTest::read(const QString &path)
{
    QFile file(path);
    // A missing file reads as "<missing>", so a comparison fails with a readable value and does
    // not match an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void CopyDialogTest::setFolder(Form_Copy_Move &dialog, const QString &folder)
{
    // The combo's edit text is the destination the next run uses.
    dialog.findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(folder);
}

void CopyDialogTest::run(Form_Copy_Move &dialog)
{
    dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    // Both waits are needed: the run flag turning false, and the button's caption going back to
    // its start text.
    QTRY_VERIFY(!dialog.running());
    QTRY_COMPARE(dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->text(), QStringLiteral("开始"));
}

void CopyDialogTest::existingTarget_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QByteArray>("present"); // x.pdf already in the destination
    QTest::addColumn<bool>("sameTime");      // ... with the source's modification time
    QTest::addColumn<bool>("counterTaken");  // x[001].pdf there too
    QTest::addColumn<QString>("copiedAs");   // where the source's bytes land
    // Rule 1 leaves the existing file as it is and copies nothing.
    QTest::newRow("1: the existing file stays") << 1 << QByteArray("old-bytes") << false << false << "";
    QTest::newRow("2: replaced") << 2 << QByteArray("old-bytes") << false << false << "x.pdf";
    // Rule 3 renames even when size and time are equal, and with x[001].pdf taken it goes on to
    // 002.
    QTest::newRow("3: next free counter") << 3 << QByteArray("new-bytes") << true << true << "x[002].pdf";
    QTest::newRow("4: same size and time: overwritten") << 4 << QByteArray("old-bytes") << true << false << "x.pdf";
    QTest::newRow("4: same size, other time: renamed")
        << 4 << QByteArray("old-bytes") << false << false << "x[001].pdf";
    // "old-bytes" and "new-bytes" are both 9 bytes, so rule 5 overwrites despite other content and
    // an older time.
    QTest::newRow("5: same size, other content: overwritten")
        << 5 << QByteArray("old-bytes") << false << false << "x.pdf";
    // "old" is 3 bytes against 9, so rule 5 renames though the times match.
    QTest::newRow("5: other size: renamed") << 5 << QByteArray("old") << true << false << "x[001].pdf";
}

void CopyDialogTest::existingTarget()
{
    QFETCH(int, rule);
    QFETCH(QByteArray, present);
    QFETCH(bool, sameTime);
    QFETCH(bool, counterTaken);
    QFETCH(QString, copiedAs);

    const QString from = source(QStringLiteral("x.pdf"), "new-bytes");
    QFile existing(target(QStringLiteral("x.pdf")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write(present);
    existing.flush();
    const QDateTime sourceTime = QFileInfo(from).lastModified();
    // When sameTime is false the existing file is put an hour earlier, far beyond rule 4's
    // one-second tolerance.
    existing.setFileTime(sameTime ? sourceTime : sourceTime.addSecs(-3600), QFileDevice::FileModificationTime);
    existing.close();
    if (counterTaken)
        QFile::copy(target(QStringLiteral("x.pdf")), target(QStringLiteral("x[001].pdf")));
    // Files present before the run; afterwards only copiedAs may be added.
    const QStringList before = QDir(m_out->path()).entryList(QDir::Files);

    Form_Copy_Move dialog;
    dialog.findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(rule))->click();
    QCOMPARE(int(dialog.rule()), rule);
    setFolder(dialog, m_out->path());
    dialog.setFiles({from});
    run(dialog);

    // Each row ends with the single completion message, even rule 1, where nothing was copied.
    QCOMPARE(m_prompts->calls(),
             QList<FakePrompter::Call>({{QStringLiteral("info"), QStringLiteral("复制文件完成！")}}));
    // Unless the source replaced x.pdf, the existing file keeps its bytes.
    if (copiedAs != QLatin1String("x.pdf"))
        QCOMPARE(read(target(QStringLiteral("x.pdf"))), present);
    QStringList after = before;
    if (!copiedAs.isEmpty()) {
        QCOMPARE(read(target(copiedAs)), QByteArray("new-bytes"));
        // Under rule 2 the name is already there, so the set of files is unchanged.
        if (!after.contains(copiedAs))
            after.append(copiedAs);
    }
    after.sort();
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files, QDir::Name), after);
    // The chosen rule is saved as its number.
    QCOMPARE(ReadSetting(Keys::CopyOpIndex), QString::number(rule));
}

void CopyDialogTest::loadShowsStoredFolderAndRule()
{
    {
        Form_Copy_Move dialog;
        // With no settings, rule 4 is chosen and the destination is the program data folder with a
        // trailing separator.
        QCOMPARE(int(dialog.rule()), 4);
        QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("Option1_4"))->isChecked());
        QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("Option1_4"))->text(),
                 QStringLiteral("文件大小和修改时间均相同：覆盖；否则：自动重命名"));
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText(),
                 WithTrailingSeparator(ProgramDataFolder()));
    }
    WriteSetting(Keys::CopyTargetFolder, m_out->path() + QLatin1Char('/'));
    WriteSetting(Keys::CopyOpIndex, QStringLiteral("2"));
    // The list file is written out of order; the combo shows it sorted, while its current text
    // comes from the saved folder setting.
    QVERIFY(WriteComboList({QStringLiteral("/z/last/"), QStringLiteral("/a/first/")}, SaveListPath()));
    Form_Copy_Move dialog;
    QCOMPARE(int(dialog.rule()), 2);
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("Option1_2"))->isChecked());
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("Combo1"));
    QCOMPARE(combo->currentText(), m_out->path() + QLatin1Char('/'));
    QCOMPARE(combo->itemText(0), QStringLiteral("/a/first/"));
    QCOMPARE(combo->itemText(1), QStringLiteral("/z/last/"));
}

void CopyDialogTest::emptyListCreatesFolderSavesAndStaysQuiet()
{
    const QString folder = m_out->filePath(QStringLiteral("new/deeper"));
    Form_Copy_Move dialog;
    setFolder(dialog, folder);
    // With no files the run still creates the nested folder, saves it with a separator along with
    // the default rule, and shows no message.
    dialog.执行(true);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(ReadSetting(Keys::CopyTargetFolder), folder + QLatin1Char('/'));
    QCOMPARE(ReadSetting(Keys::CopyOpIndex), QStringLiteral("4"));
    QVERIFY(!dialog.running());
    QVERIFY(m_prompts->calls().isEmpty());
}

void CopyDialogTest::defaultTargetInAHiddenFolderStaysAsItIs()
{
    // The program's folder lies in ~/.local/share, as it does for a user.
    qputenv("XDG_DATA_HOME", QFile::encodeName(TestHome() + QStringLiteral("/.local/share")));
    const QString folder = WithTrailingSeparator(ProgramDataFolder());
    QVERIFY(folder.contains(QLatin1String("/.local/share/")));
    Form_Copy_Move dialog;
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("Combo1"));
    // The default folder has a hidden component and is shown exactly as it is.
    QCOMPARE(combo->currentText(), folder);
    dialog.执行(true);
    QCOMPARE(combo->currentText(), folder);
    QCOMPARE(ReadSetting(Keys::CopyTargetFolder), folder);
    // The saved list holds just that folder.
    QCOMPARE(ReadComboList(SaveListPath()), std::optional<QStringList>(QStringList{folder}));
    // No folder is made with the leading dot of ".local" lost.
    QVERIFY(!QFileInfo::exists(TestHome() + QStringLiteral("/local")));
    QVERIFY(m_prompts->calls().isEmpty());
}

void CopyDialogTest::destinationWithoutTrailingSeparator()
{
    const QString typed = m_out->filePath(QStringLiteral("out"));
    const QString from = source(QStringLiteral("a.pdf"), "a");
    // A saved entry that differs from the typed path in case and by an extra X has to stay a
    // separate entry.
    QVERIFY(WriteComboList({typed.toUpper() + QStringLiteral("X/")}, SaveListPath()));
    Form_Copy_Move dialog;
    setFolder(dialog, typed);
    dialog.setFiles({from});
    run(dialog);
    QCOMPARE(read(typed + QStringLiteral("/a.pdf")), QByteArray("a"));
    // The separator is added both to the saved setting and to the combo's text.
    QCOMPARE(ReadSetting(Keys::CopyTargetFolder), typed + QLatin1Char('/'));
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText(), typed + QLatin1Char('/'));
    const auto recent = [] {
        QStringList listed = ReadComboList(SaveListPath()).value_or(QStringList());
        listed.sort();
        return listed;
    };
    QStringList expected{typed.toUpper() + QStringLiteral("X/"), typed + QLatin1Char('/')};
    expected.sort();
    QCOMPARE(recent(), expected);

    // Typed again with the separator: listed already, nothing added.
    setFolder(dialog, typed + QLatin1Char('/'));
    run(dialog);
    QCOMPARE(recent(), expected);
}

void CopyDialogTest::folderThatCannotBeMade()
{
    const QString blocker = source(QStringLiteral("plain-file"), "x");
    const QString from = source(QStringLiteral("a.pdf"), "a");
    Form_Copy_Move dialog;
    // A folder below a plain file cannot be made, so the run ends at once with an error message
    // and no folder is saved, leaving the setting's default in place.
    setFolder(dialog, blocker + QStringLiteral("/sub"));
    dialog.setFiles({from});
    dialog.执行(true);
    QVERIFY(!dialog.running());
    QCOMPARE(m_prompts->calls().constLast(),
             (FakePrompter::Call{QStringLiteral("error"), QStringLiteral("创建文件夹出错！")}));
    QCOMPARE(ReadSetting(Keys::CopyTargetFolder, QStringLiteral("unset")), QStringLiteral("unset"));
}

void CopyDialogTest::sourceInDestinationIsLeftAlone()
{
    const QString inside = source(QStringLiteral("x.pdf"), "x");
    const QString other = source(QStringLiteral("y.pdf"), "y");
    Form_Copy_Move dialog;
    setFolder(dialog, m_in->path());
    dialog.findChild<QRadioButton *>(QStringLiteral("Option1_3"))->click();
    dialog.setFiles({inside, other});
    run(dialog);
    QCOMPARE(QDir(m_in->path()).entryList(QDir::Files, QDir::Name), QStringList({"x.pdf", "y.pdf"}));
    QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("复制文件完成！")});
}

void CopyDialogTest::folderDifferingOnlyInCaseIsAnother()
{
    // Pages and pages are treated as different folders, so the file is copied into a new pages
    // folder and the source folder keeps only its own copy.
    QVERIFY(QDir(m_in->path()).mkdir(QStringLiteral("Pages")));
    const QString from = source(QStringLiteral("Pages/x.pdf"), "x");
    const QString other = m_in->filePath(QStringLiteral("pages"));
    Form_Copy_Move dialog;
    setFolder(dialog, other);
    dialog.setFiles({from});
    run(dialog);
    QCOMPARE(read(other + QStringLiteral("/x.pdf")), QByteArray("x"));
    QCOMPARE(QDir(m_in->filePath(QStringLiteral("Pages"))).entryList(QDir::Files), QStringList{"x.pdf"});
    QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("复制文件完成！")});
}

void CopyDialogTest::failuresAreSaid_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("present"); // already in the destination
    QTest::addColumn<QString>("first");   // the message's first line
    QTest::addColumn<QStringList>("listed");
    // Every copy into the locked folder fails, so the count equals the number of files.
    QTest::newRow("write-protected folder: none of 3 copied")
        << 4 << QStringList{"1.pdf", "2.pdf", "3.pdf"} << ""
        << "3 个文件中有 3 个未能复制：" << QStringList{"1.pdf", "2.pdf", "3.pdf"};
    // Only the first five failures are named, then a single line of "……".
    QTest::newRow("7 failures: the first 5, then ……")
        << 4 << QStringList{"1.pdf", "2.pdf", "3.pdf", "4.pdf", "5.pdf", "6.pdf", "7.pdf"} << ""
        << "7 个文件中有 7 个未能复制：" << QStringList{"1.pdf", "2.pdf", "3.pdf", "4.pdf", "5.pdf", "……"};
    // Under rule 1 the file already there is skipped and not counted, so 1 of 2 failed and only
    // 2.pdf is named.
    QTest::newRow("a skip by rule 1 is no failure") << 1 << QStringList{"1.pdf", "2.pdf"} << "1.pdf"
                                                    << "2 个文件中有 1 个未能复制：" << QStringList{"2.pdf"};
}

// Into a folder that takes no file, every copy fails and the message says
// which and why.
void CopyDialogTest::failuresAreSaid()
{
    // Where a read-only folder does not stop this process from writing, the failures cannot happen
    // and the test is skipped.
    if (!ReadOnlyFolder::KeepsOut())
        QSKIP("read-only folders do not keep this process out");
    QFETCH(int, rule);
    QFETCH(QStringList, files);
    QFETCH(QString, present);
    QFETCH(QString, first);
    QFETCH(QStringList, listed);
    QStringList sources;
    for (const QString &name : std::as_const(files))
        sources.append(source(name, name.toUtf8()));
    if (!present.isEmpty())
        QVERIFY(QFile::copy(m_in->filePath(present), target(present)));
    const QStringList before = QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden);
    Form_Copy_Move dialog;
    dialog.findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(rule))->click();
    setFolder(dialog, m_out->path());
    dialog.setFiles(sources);
    {
        // The folder is locked only within this scope, so the checks below and cleanup can read
        // and remove it.
        const ReadOnlyFolder locked(m_out->path());
        run(dialog);
    }
    QCOMPARE(m_prompts->calls().size(), 1);
    QCOMPARE(m_prompts->calls().constFirst().kind, QStringLiteral("error"));
    QStringList lines = m_prompts->calls().constFirst().text.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeFirst(), first);
    QCOMPARE(lines.size(), listed.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (listed.at(i) == QStringLiteral("……")) {
            QCOMPARE(lines.at(i), listed.at(i));
            continue;
        }
        // The name, then the system's reason.
        QVERIFY2(lines.at(i).startsWith(listed.at(i) + QStringLiteral("："))
                     && lines.at(i).size() > listed.at(i).size() + 1,
                 qPrintable(lines.at(i)));
    }
    // Failed copies leave nothing behind, not even hidden files.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden), before);
}

void CopyDialogTest::vanishedSourceIsDropped()
{
    const QString gone = source(QStringLiteral("gone.pdf"), "g");
    const QString kept = source(QStringLiteral("kept.pdf"), "k");
    QFile::remove(gone);
    Form_Copy_Move dialog;
    setFolder(dialog, m_out->path());
    dialog.setFiles({gone, kept});
    run(dialog);
    // A source that no longer exists is dropped from the dialog's list and copied nowhere.
    QCOMPARE(dialog.files(), QStringList{kept});
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files), QStringList{"kept.pdf"});
}

void CopyDialogTest::stopEndsAfterTheCurrentFile()
{
    QStringList files;
    for (const char *name : {"1.bin", "2.bin", "3.bin"})
        files.append(source(QLatin1String(name), QByteArray(3 * CopyRun::SliceBytes, 'x')));
    Form_Copy_Move dialog;
    setFolder(dialog, m_out->path());
    dialog.setFiles(files);
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("Command1"));
    button->click();
    QCOMPARE(button->text(), QStringLiteral("停止"));
    auto *run = dialog.findChild<CopyRun *>();
    QVERIFY(run);
    // "停止" pressed while the second file is shown.
    connect(run, &CopyRun::fileShown, &dialog, [button](const QString &name) {
        if (name == QLatin1String("2.bin"))
            button->click();
    });
    // Ends when the run object is gone or no longer running.
    QTRY_VERIFY(!dialog.findChild<CopyRun *>() || !dialog.running());
    // A stopped run still reports completion.
    QTRY_COMPARE(m_prompts->texts(), QStringList{QStringLiteral("复制文件完成！")});
    QCOMPARE(button->text(), QStringLiteral("开始"));
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files, QDir::Name), QStringList({"1.bin", "2.bin"}));
    // 2.bin arrives whole, all three slices of it.
    QCOMPARE(QFileInfo(target(QStringLiteral("2.bin"))).size(), 3 * CopyRun::SliceBytes);
    // The label naming the current file is cleared when the run ends.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Label3"))->text(), QString());
}

void CopyDialogTest::largeFileCopiesInSlicesAndClosingLeavesNothing()
{
    const QString big = source(QStringLiteral("big.bin"), QByteArray(4 * CopyRun::SliceBytes, 'b'));
    QFile existing(target(QStringLiteral("big.bin")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("earlier");
    existing.close();

    Form_Copy_Move dialog;
    dialog.findChild<QRadioButton *>(QStringLiteral("Option1_2"))->click();
    setFolder(dialog, m_out->path());
    dialog.setFiles({big});
    dialog.show();
    // The run copies one slice per turn of the event loop, so connecting right after starting
    // still sees every slice.
    dialog.执行(true);
    auto *run = dialog.findChild<CopyRun *>();
    QVERIFY(run);
    int slices = 0;
    connect(run, &CopyRun::sliceCopied, &dialog, [&](qint64 bytes) {
        ++slices;
        // The window's events run between slices: it closes mid-file.
        if (bytes == 2 * CopyRun::SliceBytes)
            QTimer::singleShot(0, &dialog, &QWidget::close);
    });
    QTRY_VERIFY(!dialog.isVisible());
    // No slice is copied after the close, and the run object is gone.
    QCOMPARE(slices, 2);
    QVERIFY(!dialog.findChild<CopyRun *>());
    // The overwritten file is untouched and no partial copy is left.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});
    QCOMPARE(read(target(QStringLiteral("big.bin"))), QByteArray("earlier"));
    // Closing mid-run shows no message.
    QVERIFY(m_prompts->calls().isEmpty());
}

void CopyDialogTest::targetKeepsTheSourceTime()
{
    const QString from = source(QStringLiteral("t.pdf"), "time");
    QFile file(from);
    // Opened for append so the content stays while the time is set through the open file.
    QVERIFY(file.open(QIODevice::Append));
    // Ten days back, so a copy that took the time of its own writing would show a different date.
    const QDateTime then = QDateTime::currentDateTime().addDays(-10);
    QVERIFY(file.setFileTime(then, QFileDevice::FileModificationTime));
    file.close();
    Form_Copy_Move dialog;
    setFolder(dialog, m_out->path());
    dialog.setFiles({from});
    run(dialog);
    // Run again under rule 4: same size and time, so no second copy.
    run(dialog);
    // Compared in whole seconds, since file systems may keep file times with less precision.
    QCOMPARE(QFileInfo(target(QStringLiteral("t.pdf"))).lastModified().toSecsSinceEpoch(), then.toSecsSinceEpoch());
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files), QStringList{"t.pdf"});
}

PATENTDL_TEST_MAIN(CopyDialogTest)
#include "tst_copydialog.moc"
