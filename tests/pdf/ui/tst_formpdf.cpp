/*
 * Drives the Form_PDF merge window through its named controls. The save folder is a fresh
 * temporary folder holding four PDFs (one hidden, one with an upper-case extension), a text file
 * and desk/gone. open builds the window on a folder tree whose desktop and documents point into
 * that folder and which lists no drives. It keeps the window in a QPointer, so cleanup deletes it
 * only while it exists. A FakePrompter records every message and supplies queued answers to
 * dialogs, and merges run the external program from PATENTDL_BIN_DIR.
 */
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/runtimesettings.h"
#include "pdf/ui/formpdf.h"
#include "pdf/mergelist.h"
#include "pdf/mergeoutput.h"
#include "pdf/mergerunner.h"
#include "pdf/pdfcheck.h"
#include "pdf/pdffiles.h"
#include "pdf/recyclebin.h"
#include "pdf/ui/usrdir.h"
#include "support/pdfsamples.h"
#include "support/fakeprompter.h"
#include "support/readonlyfolder.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>

#include <sys/stat.h>

class FormPdfTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnTheSaveFolder();
    void opensOnTheRootWithoutASaveFolder();
    void onlyRegularFilesAreListed();
    void addingAndTheSuggestedName();
    void removingFollowsTheNewFirstRow();
    void movingKeepsTheSelectionRules();
    void headerClickSortsAndFlips();
    void deleteDropsRowsWhoseFilesAreGone();
    void deleteNamesTheFilesThatStay_data();
    void deleteNamesTheFilesThatStay();
    void checkButtonMessages();
    void openingAMissingOutput();
    void treeClicks();
    void mergeFromTheWindow();
    void closingUnloadsTheWindow();

private:
    Form_PDF *open();
    template <typename T = QPushButton> T *control(const char *name) const
    {
        // findChild returns null when no child of that type carries the name.
        return m_window->findChild<T *>(QLatin1String(name));
    }
    void click(const char *name) const { control(name)->click(); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList rowTexts() const;
    void selectFiles(const QStringList &names) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompter> m_prompter;
    // QPointer turns null once the window is deleted elsewhere, as when closing unloads it, so the
    // delete in cleanup then does nothing.
    QPointer<Form_PDF> m_window;
};

void FormPdfTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>(TestHome() + QStringLiteral("/form-XXXXXX"));
    m_prompter = std::make_unique<FakePrompter>();
    // The names cover listing order and filtering: a leading dot, an upper-case .PDF, and a name
    // without an underscore.
    for (const char *name : {"EP1234567A1_0001.pdf", "EP1234567A1_0002.PDF", "page1.pdf", ".hidden.pdf"})
        QVERIFY(WriteBytes(path(QLatin1String(name)), MakePdf({QLatin1String(name)})));
    QVERIFY(WriteBytes(path(QStringLiteral("notes.txt")), "not listed"));
    // desk/gone exists so that the tree shows a node for it, which treeClicks later removes from
    // disk.
    QDir().mkpath(path(QStringLiteral("desk/gone")));
    Runtime().saveFolder = m_dir->path();
}

void FormPdfTest::cleanup()
{
    delete m_window;
    m_prompter.reset();
    m_dir.reset();
}

Form_PDF *FormPdfTest::open()
{
    FolderTreeEnvironment tree;
    tree.desktop = path(QStringLiteral("desk"));
    tree.documents = path(QStringLiteral("docs"));
    tree.drives = [] { return QList<DriveInfo>(); };
    m_window = new Form_PDF(nullptr, tree);
    return m_window;
}

QStringList FormPdfTest::rowTexts() const
{
    QStringList texts;
    for (const MergeItem &row : m_window->mergeList()->items())
        texts << row.text;
    return texts;
}

void FormPdfTest::selectFiles(const QStringList &names) const
{
    auto *files = control<QListWidget>("File1");
    // Each row is set explicitly, so any file not named is deselected.
    for (int row = 0; row < files->count(); ++row)
        files->item(row)->setSelected(names.contains(files->item(row)->text()));
}

void FormPdfTest::opensOnTheSaveFolder()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("合并PDF文件－Vornix软件"));
    // The default output is All.pdf in the save folder; Label5 shows the listed folder with a
    // trailing separator, and Label8 shows the merge-row count.
    QCOMPARE(control<QComboBox>("Combo1")->currentText(), m_dir->path() + QStringLiteral("/All.pdf"));
    QCOMPARE(control<QLabel>("Label5")->text(), m_dir->path() + QLatin1Char('/'));
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("0条"));
    QCOMPARE(control<QLabel>("Label2")->text(), QStringLiteral("准备合并"));
    QVERIFY(!control<QCheckBox>("Check1")->isChecked());
    auto *files = control<QListWidget>("File1");
    QStringList names;
    for (int row = 0; row < files->count(); ++row)
        names << files->item(row)->text();
    // Only the PDFs are listed, in this order, and notes.txt is left out.
    QCOMPARE(names, (QStringList{".hidden.pdf", "EP1234567A1_0001.pdf", "EP1234567A1_0002.PDF", "page1.pdf"}));
}

// A FIFO or a dangling link named like a PDF would hang or fail every read
// of the list: it is left out, and the folder line says so.
void FormPdfTest::onlyRegularFilesAreListed()
{
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.pdf"))).constData(), 0600), 0);
    QVERIFY(QFile::link(path(QStringLiteral("nowhere.pdf")), path(QStringLiteral("dangling.pdf"))));
    // A link to a regular PDF stays listed; the FIFO and the dangling link are the two counted in
    // the note.
    QVERIFY(QFile::link(path(QStringLiteral("page1.pdf")), path(QStringLiteral("linked.pdf"))));
    open();
    auto *files = control<QListWidget>("File1");
    QStringList names;
    for (int row = 0; row < files->count(); ++row)
        names << files->item(row)->text();
    QCOMPARE(names,
             (QStringList{".hidden.pdf", "EP1234567A1_0001.pdf", "EP1234567A1_0002.PDF", "linked.pdf", "page1.pdf"}));
    QCOMPARE(control<QLabel>("Label5")->text(), m_dir->path() + QLatin1Char('/') + NotRegularPdfNote(2));
}

void FormPdfTest::opensOnTheRootWithoutASaveFolder()
{
    Runtime().saveFolder = path(QStringLiteral("no-such-folder"));
    open();
    // The missing save folder is replaced in the runtime settings by the root. rootPath already
    // ends with a separator, so All.pdf is appended directly.
    QCOMPARE(Runtime().saveFolder, QDir::rootPath());
    QCOMPARE(control<QComboBox>("Combo1")->currentText(), QDir::rootPath() + QStringLiteral("All.pdf"));
    QCOMPARE(m_window->fileListFolder(), QDir::rootPath());
}

void FormPdfTest::addingAndTheSuggestedName()
{
    open();
    auto *combo = control<QComboBox>("Combo1");
    // Adding all twice still gives four rows, because files already in the list are not added
    // again.
    click("Command5");
    click("Command5");
    QCOMPARE(rowTexts().size(), 4);
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("4条"));
    // The first row is .hidden.pdf: no "_", so the underscore rule gives all.pdf.
    QCOMPARE(combo->currentText(), path(QStringLiteral("all.pdf")));
    // Command7 clears the list.
    click("Command7");
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("0条"));
    QCOMPARE(combo->currentText(), path(QStringLiteral("all.pdf"))); // clearing keeps the name

    selectFiles({"page1.pdf"});
    // Adding the selected file twice gives one row. With page1.pdf first, the name becomes its
    // base plus "_all", which is page1_all.pdf.
    click("Command4");
    click("Command4");
    QCOMPARE(rowTexts(), QStringList{"page1.pdf"});
    QCOMPARE(combo->currentText(), path(QStringLiteral("page1_all.pdf")));
    selectFiles({"EP1234567A1_0001.pdf"});
    click("Command4");
    // A later add leaves the suggested name alone while rows exist. After clearing, the new first
    // row EP1234567A1_0001.pdf gives the text before its underscore plus "_all".
    QCOMPARE(combo->currentText(), path(QStringLiteral("page1_all.pdf")));
    click("Command7");
    click("Command4");
    QCOMPARE(combo->currentText(), path(QStringLiteral("EP1234567A1_all.pdf")));
}

void FormPdfTest::removingFollowsTheNewFirstRow()
{
    open();
    selectFiles({"page1.pdf", "EP1234567A1_0001.pdf"});
    // Both files are added in the file list's order, so row 0 is EP1234567A1_0001.pdf, and
    // removing it leaves page1.pdf.
    click("Command4");
    auto *list = control<QTreeView>("ListView1");
    list->selectionModel()->select(m_window->mergeList()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    click("Command6");
    QCOMPARE(rowTexts(), QStringList{"page1.pdf"});
    // Removing uses the underscore rule.
    QCOMPARE(control<QComboBox>("Combo1")->currentText(), path(QStringLiteral("all.pdf")));
    click("Command12");
    // After Command12, Command6 removes the remaining row; the empty list keeps all.pdf and the
    // count reads 0.
    click("Command6");
    QVERIFY(rowTexts().isEmpty());
    QCOMPARE(control<QComboBox>("Combo1")->currentText(), path(QStringLiteral("all.pdf")));
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("0条"));
}

void FormPdfTest::movingKeepsTheSelectionRules()
{
    open();
    click("Command5");
    auto *list = control<QTreeView>("ListView1");
    auto select = [&](QList<int> rows) {
        list->selectionModel()->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(m_window->mergeList()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    auto selected = [&] {
        QList<int> rows;
        for (const QModelIndex &index : list->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const QStringList before = rowTexts();
    // Command9 moves rows 1 and 2 ahead of row 0 in their own order, and the selection follows
    // them to rows 0 and 1.
    select({1, 2});
    click("Command9");
    QCOMPARE(rowTexts(), (QStringList{before[1], before[2], before[0], before[3]}));
    QCOMPARE(selected(), (QList<int>{0, 1}));
    // The size column holds each file's byte count as text.
    QCOMPARE(m_window->mergeList()->item(0).size, QString::number(QFileInfo(path(before[1])).size()));
    select({3});
    // Command10 on the last row leaves it last and clears the selection.
    click("Command10");
    QCOMPARE(rowTexts().last(), before[3]);
    QVERIFY(selected().isEmpty());
}

void FormPdfTest::headerClickSortsAndFlips()
{
    open();
    click("Command5");
    auto *header = control<QTreeView>("ListView1")->header();
    // The first click on the name column sorts ascending, matching the file order, and a second
    // click reverses it.
    emit header->sectionClicked(MergeListModel::NameColumn);
    QCOMPARE(rowTexts(), (QStringList{".hidden.pdf", "EP1234567A1_0001.pdf", "EP1234567A1_0002.PDF", "page1.pdf"}));
    emit header->sectionClicked(MergeListModel::NameColumn);
    QCOMPARE(rowTexts().first(), QStringLiteral("page1.pdf"));
}

void FormPdfTest::deleteDropsRowsWhoseFilesAreGone()
{
    open();
    click("Command5");
    // page1.pdf vanishes before the delete, so its row must still be dropped.
    QVERIFY(QFile::remove(path(QStringLiteral("page1.pdf")))); // deleted outside the program
    auto *list = control<QTreeView>("ListView1");
    list->selectionModel()->select(m_window->mergeList()->index(3, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->selectionModel()->select(m_window->mergeList()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Rows 1 and 3 are deleted: EP1234567A1_0001.pdf leaves the disk, and page1.pdf's row goes
    // because its file is already gone. One info message follows, and both lists keep .hidden.pdf
    // and EP1234567A1_0002.PDF.
    click("Command3");
    QCOMPARE(rowTexts(), (QStringList{".hidden.pdf", "EP1234567A1_0002.PDF"}));
    QVERIFY(!QFile::exists(path(QStringLiteral("EP1234567A1_0001.pdf"))));
    QCOMPARE(m_prompter->texts(), QStringList{DeleteDoneText});
    QCOMPARE(m_prompter->calls().first().kind, QStringLiteral("info"));
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("2条"));
    QCOMPARE(control<QListWidget>("File1")->count(), 2);
    QVERIFY(control("Command3")->isEnabled());
}

void FormPdfTest::deleteNamesTheFilesThatStay_data()
{
    QTest::addColumn<bool>("fromTheMergeList"); // "删除" under the list, else the file list's "删除文件"
    QTest::newRow("删除") << true;
    QTest::newRow("删除文件") << false;
}

// Files in a folder that lets nothing out cannot go to the trash: they stay,
// their rows too, and the message names them.
void FormPdfTest::deleteNamesTheFilesThatStay()
{
    // The test is skipped where this process can still change a read-only folder, since the delete
    // would then succeed.
    if (!ReadOnlyFolder::KeepsOut())
        QSKIP("read-only folders do not keep this process out");
    QFETCH(bool, fromTheMergeList);
    open();
    const QStringList names{"EP1234567A1_0001.pdf", "page1.pdf"};
    if (fromTheMergeList) {
        click("Command5");
        auto *list = control<QTreeView>("ListView1");
        // Rows 1 and 3 hold the same two files as the names list, so both branches try to delete
        // the same pair.
        list->selectionModel()->select(m_window->mergeList()->index(1, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->selectionModel()->select(m_window->mergeList()->index(3, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else {
        selectFiles(names);
    }
    const QStringList rowsBefore = rowTexts();
    const int filesBefore = control<QListWidget>("File1")->count();
    {
        // The folder is made read-only only within this block, around the delete itself.
        const ReadOnlyFolder locked(m_dir->path());
        if (fromTheMergeList) {
            click("Command3");
        } else {
            // The file list's delete is reached through its context-menu action, found by its
            // label.
            const auto actions = control<QMenu>("menuFile1")->actions();
            const auto remove = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
                return action->text() == QStringLiteral("删除文件");
            });
            QVERIFY(remove != actions.end());
            (*remove)->trigger();
        }
    }
    // A single error names both files with full paths, in list order, one per line.
    QCOMPARE(m_prompter->calls(),
             (QList<FakePrompter::Call>{{QStringLiteral("error"),
                                         QStringLiteral("以下 2 个文件未能删除，仍在原处：\n") + path(names.at(0))
                                             + QLatin1Char('\n') + path(names.at(1))}}));
    for (const QString &name : names)
        QVERIFY(QFile::exists(path(name)));
    QCOMPARE(rowTexts(), rowsBefore);
    QCOMPARE(control<QListWidget>("File1")->count(), filesBefore);
}

void FormPdfTest::checkButtonMessages()
{
    open();
    // With nothing to check no message is shown, matching CheckAllPdf's silent false on an empty
    // list.
    click("Command13"); // empty list: nothing at all
    QVERIFY(m_prompter->calls().isEmpty());
    click("Command5");
    click("Command13");
    QCOMPARE(m_prompter->texts(), QStringList{CheckPassedText});
    // Rewriting page1.pdf as HTML makes the next check fail and mark row 3; the button and the
    // busy picture are restored afterwards.
    QVERIFY(WriteBytes(path(QStringLiteral("page1.pdf")), "<html>"));
    click("Command13");
    QCOMPARE(m_prompter->calls().last(), (FakePrompter::Call{QStringLiteral("error"), CheckFailedText}));
    QVERIFY(m_window->mergeList()->item(3).failed);
    QVERIFY(control("Command13")->isEnabled());
    QVERIFY(!control<QWidget>("Picture1")->isVisible());
}

void FormPdfTest::openingAMissingOutput()
{
    open();
    // No merge has run, so the output does not exist, and opening it shows only an error.
    click("Command11");
    QCOMPARE(m_prompter->texts(), QStringList{OutputMissingText});
    QCOMPARE(m_prompter->calls().first().kind, QStringLiteral("error"));
    m_prompter->clear();
    // The queued answer is the path the save dialog returns; a name without an extension gets
    // ".PDF" appended.
    m_prompter->queueAnswer(path(QStringLiteral("chosen")));
    click("Command8");
    QCOMPARE(control<QComboBox>("Combo1")->currentText(), path(QStringLiteral("chosen.PDF")));
}

void FormPdfTest::treeClicks()
{
    open();
    auto *tree = m_window->findChild<usrDir *>(QStringLiteral("usrDir1"));
    FolderTreeModel *model = tree->model();
    // Clicking the computer node neither changes the folder nor shows a message.
    model->click(model->node(FolderTreeModel::ComputerKey));
    QVERIFY(m_prompter->calls().isEmpty());

    model->click(model->node(FolderTreeModel::DesktopKey));
    // The desktop node switches the file list to desk/, which holds no PDFs.
    QCOMPARE(m_window->fileListFolder(), path(QStringLiteral("desk/")));
    QCOMPARE(control<QListWidget>("File1")->count(), 0);

    QStandardItem *gone = model->node(path(QStringLiteral("desk/gone")));
    QVERIFY(gone);
    // The folder is deleted after its node was built, so the click fails: an error names the
    // folder with a trailing separator, and the list stays on desk/.
    QVERIFY(QDir(path(QStringLiteral("desk/gone"))).removeRecursively());
    model->click(gone);
    QCOMPARE(m_prompter->texts(), QStringList{"目录:" + path(QStringLiteral("desk/gone/")) + " 无法访问！"});
    QCOMPARE(m_window->fileListFolder(), path(QStringLiteral("desk/")));
}

void FormPdfTest::mergeFromTheWindow()
{
    open();
    m_window->runner()->setProgram(qEnvironmentVariable("PATENTDL_BIN_DIR") + QStringLiteral("/patentdl-merge"));
    selectFiles({"EP1234567A1_0001.pdf", "EP1234567A1_0002.PDF"});
    click("Command4");
    control<QCheckBox>("Check1")->setChecked(true);
    auto *combo = control<QComboBox>("Combo1");
    // Two outputs differing only in letter case are merged in turn. Each run disables Command1
    // until it finishes, then shows the done text with the file size and hides Picture1.
    for (const QString &output :
         {path(QStringLiteral("EP1234567A1_all.pdf")), path(QStringLiteral("EP1234567A1_ALL.pdf"))}) {
        combo->setEditText(output);
        QSignalSpy finished(m_window->runner(), &MergeRunner::finished);
        click("Command1");
        QVERIFY(!control("Command1")->isEnabled());
        QVERIFY(finished.wait(20000));
        QVERIFY2(control<QLabel>("Label2")->text().startsWith(QStringLiteral("合并完成.文件大小：")),
                 qPrintable(control<QLabel>("Label2")->text()));
        QVERIFY(control("Command1")->isEnabled());
        QVERIFY(!control<QWidget>("Picture1")->isVisible());
    }
    QCOMPARE(combo->count(), 1); // the second path differs only in letter case
    // The joined file shows in the file list.
    QCOMPARE(control<QListWidget>("File1")->findItems(QStringLiteral("EP1234567A1_all.pdf"), Qt::MatchExactly).size(),
             1);
}

void FormPdfTest::closingUnloadsTheWindow()
{
    // The fake tree keeps the test off the machine's real drives.
    MainWindows::instance().setFactory(FormNames::Merge, [this] { return open(); });
    QWidget *window = MainWindows::instance().window(FormNames::Merge);
    QVERIFY(qobject_cast<Form_PDF *>(window));
    // A second request returns the same window instead of building a new one.
    QCOMPARE(MainWindows::instance().window(FormNames::Merge), window);
    QPointer<QWidget> watch(window);
    window->show();
    window->close();
    // The window may be deleted later through the event loop, so the pointer is polled until it is
    // null; after that the registry reports the form unloaded.
    QTRY_VERIFY(watch.isNull());
    QVERIFY(!FormIsLoaded(FormNames::Merge));
}

PATENTDL_TEST_MAIN(FormPdfTest)
#include "tst_formpdf.moc"
