/*
 * The merge window. A folder tree and a list of that folder's PDF files feed a merge list model,
 * and buttons add, reorder, check, trash and merge its rows into the output path typed in the
 * combo box. showFolder sets m_fileFolder, which every later add, open and delete of the file list
 * builds paths from. The MergeRunner works on the list and calls back into the window, so the
 * destructor deletes it first. Closing accepts at once, reports the form to MainWindows and frees
 * the window.
 */
#include "pdf/ui/formpdf.h"

#include "base/apptitle.h"
#include "base/folders.h"
#include "ui/formregistry.h"
#include "ui/listhelpers.h"
#include "ui/mainwindows.h"
#include "base/prompter.h"
#include "ui/desktop.h"
#include "base/showntext.h"
#include "pdf/mergelist.h"
#include "pdf/mergerunner.h"
#include "pdf/ui/pagejoinwindow.h"
#include "pdf/pdfcheck.h"
#include "pdf/pdffiles.h"
#include "pdf/recyclebin.h"
#include "pdf/ui/usrdir.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace {
// The shell's "open"; a file that cannot be opened is let be.
void OpenQuietly(const QString &path)
{
    // The path is made absolute against the working folder before it becomes a file URL.
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
}

Form_PDF::Form_PDF(QWidget *parent, FolderTreeEnvironment tree)
    : QWidget(parent, Qt::Window)
    , m_list(new MergeListModel(this))
    , usrDir1(new usrDir(this, std::move(tree)))
{
    // The window frees itself on close, which runs the destructor that deletes the runner.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("合并PDF文件－Vornix软件"));
    // The runner is created once m_list exists and gets both the list and this window.
    m_runner = new MergeRunner(*m_list, *this, this);
    buildControls();
    connectControls();

    // MergeStartFolder may replace the shared save folder with the root, and the output path then
    // starts as All.pdf in that folder.
    const QString folder = MergeStartFolder();
    Combo1->setEditText(StartOutputPath(folder));
    showFolder(folder);
    updateCount();
    PaintListStripes(ListView1);
    resize(1000, 680);
}

Form_PDF::~Form_PDF()
{
    // The runner calls back into this window until it is gone.
    delete m_runner;
    m_runner = nullptr;
}

void Form_PDF::connectControls()
{
    connect(usrDir1, &usrDir::Click, this, &Form_PDF::usrDir1_Click);
    connect(File1, &QListWidget::itemDoubleClicked, this, &Form_PDF::openCurrentFile);
    connect(File1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { menuFile1->popup(File1->viewport()->mapToGlobal(at)); });
    connect(ListView1, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            OpenQuietly(m_list->item(index.row()).key);
    });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &Form_PDF::sortByHeader);

    connect(Command4, &QPushButton::clicked, this, &Form_PDF::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form_PDF::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form_PDF::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form_PDF::Command7_Click);
    connect(Command12, &QPushButton::clicked, this, &Form_PDF::Command12_Click);
    connect(Command9, &QPushButton::clicked, this, &Form_PDF::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Form_PDF::Command10_Click);
    connect(Command3, &QPushButton::clicked, this, &Form_PDF::Command3_Click);
    connect(Command14, &QPushButton::clicked, this, [this] { AutoSizeListColumns(ListView1); });
    connect(Command13, &QPushButton::clicked, this, &Form_PDF::Command13_Click);
    connect(Command8, &QPushButton::clicked, this, &Form_PDF::Command8_Click);
    connect(Command11, &QPushButton::clicked, this, &Form_PDF::Command11_Click);
    connect(Command1, &QPushButton::clicked, this, &Form_PDF::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(CommandPageJoin, &QPushButton::clicked, this, [this] { PageJoinWindow::showWindow(this); });
}

bool Form_PDF::showFolder(const QString &folder)
{
    QStringList notRegular;
    const auto names = ListPdfFiles(folder, &notRegular);
    if (!names)
        return false;
    // m_fileFolder is replaced only after a listing succeeds, and it always ends in a separator,
    // so file names can be appended directly.
    m_fileFolder = WithTrailingSeparator(folder);
    File1->clear();
    File1->addItems(*names);
    Label5->setText(notRegular.isEmpty() ? m_fileFolder : m_fileFolder + NotRegularPdfNote(notRegular.size()));
    return true;
}

void Form_PDF::refreshFiles()
{
    QStringList notRegular;
    // Re-lists the current folder; if it can no longer be read, the old list and label stay as
    // they were.
    if (const auto names = ListPdfFiles(m_fileFolder, &notRegular)) {
        File1->clear();
        File1->addItems(*names);
        Label5->setText(notRegular.isEmpty() ? m_fileFolder : m_fileFolder + NotRegularPdfNote(notRegular.size()));
    }
}

void Form_PDF::usrDir1_Click()
{
    const QString dirName = usrDir1->DirName();
    // An existing folder that cannot be listed is refused. A missing path is unreachable, except
    // the tree's computer node, which is passed over without a message.
    if (FolderExists(dirName)) {
        if (!showFolder(dirName))
            prompter().error(FolderRefusedText(dirName));
    } else if (dirName != FolderTreeModel::ComputerDirName) {
        prompter().error(FolderUnreachableText(dirName));
    }
}

QStringList Form_PDF::selectedFileNames() const
{
    QStringList names;
    for (int row = 0; row < File1->count(); ++row) {
        if (File1->item(row)->isSelected())
            names << File1->item(row)->text();
    }
    return names;
}

QList<int> Form_PDF::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : ListView1->selectionModel()->selectedRows())
        rows << index.row();
    // Sorted ascending for the move and remove calls of the model.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Form_PDF::selectRows(const QList<int> &rows, int scrollTo)
{
    QItemSelection selection;
    for (int row : rows)
        selection.select(m_list->index(row, 0), m_list->index(row, MergeListModel::ColumnCount - 1));
    ListView1->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (scrollTo >= 0)
        ListView1->scrollTo(m_list->index(scrollTo, 0));
}

void Form_PDF::updateCount()
{
    Label8->setText(RowCountText(m_list->rowCount()));
}

void Form_PDF::suggestName(int rule)
{
    // The suggestion comes from the first row's text under the given rule, placed in the file
    // list's folder.
    if (m_list->rowCount() > 0)
        Combo1->setEditText(SuggestOutputName(m_list->item(0).text, NameRule(rule), m_fileFolder));
}

void Form_PDF::Command4_Click()
{
    if (File1->count() == 0)
        return;
    // Only the selected names are added, each as m_fileFolder plus the name.
    m_list->addFiles(m_fileFolder, selectedFileNames());
    suggestName(int(NameRule::UnderscoreOrDot));
    updateCount();
}

void Form_PDF::Command5_Click()
{
    if (File1->count() == 0)
        return;
    QStringList names;
    for (int row = 0; row < File1->count(); ++row)
        names << File1->item(row)->text();
    m_list->addFiles(m_fileFolder, names);
    suggestName(int(NameRule::Underscore));
    updateCount();
}

void Form_PDF::Command6_Click()
{
    if (m_list->rowCount() == 0)
        return;
    m_list->removeRowsAt(selectedRows());
    suggestName(int(NameRule::Underscore));
    updateCount();
}

void Form_PDF::Command7_Click()
{
    m_list->clear();
    updateCount();
}

void Form_PDF::Command12_Click()
{
    ListView1->selectAll();
}

void Form_PDF::Command9_Click()
{
    const auto moved = m_list->moveUp(selectedRows());
    // The move result holds the rows' new places; they are selected again only when some rows were
    // selected.
    if (!selectedRows().isEmpty())
        selectRows(moved.selection, moved.scrollTo);
}

void Form_PDF::Command10_Click()
{
    const auto moved = m_list->moveDown(selectedRows());
    if (!selectedRows().isEmpty())
        selectRows(moved.selection, moved.scrollTo);
}

void Form_PDF::Command3_Click()
{
    if (m_list->rowCount() == 0)
        return;
    // The button and the list are disabled while the trash call runs, so no second delete or
    // selection change can start during it.
    Command3->setEnabled(false);
    ListView1->setEnabled(false);
    const QStringList stayed = RecycleRows(*m_list, selectedRows());
    ListView1->setEnabled(true);
    Command3->setEnabled(true);
    // The file list is refreshed as well, since trashed files may sit in the shown folder.
    refreshFiles();
    updateCount();
    ReportDeleted(stayed);
}

void Form_PDF::Command13_Click()
{
    if (m_list->rowCount() == 0)
        return;
    // An empty list has already returned above, so false here means at least one row failed the
    // check.
    if (CheckAllPdf(*m_list, *this))
        prompter().info(ShownText("PdfCheck", CheckPassedText));
    else
        prompter().error(ShownText("PdfCheck", CheckFailedText));
}

void Form_PDF::Command8_Click()
{
    const auto chosen = prompter().saveFile(tr("合并文件保存为"), QStringLiteral("*.PDF (*.PDF *.pdf)"),
                                            Combo1->currentText());
    if (!chosen || chosen->isEmpty())
        return;
    QString path = QDir::toNativeSeparators(*chosen);
    // The dialog's default extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".PDF");
    Combo1->setEditText(path);
}

void Form_PDF::Command11_Click()
{
    const QString path = Combo1->currentText();
    if (FileExists(path))
        OpenQuietly(path);
    else
        prompter().error(ShownText("PdfFiles", OutputMissingText));
}

void Form_PDF::Command1_Click()
{
    // The runner takes the output path exactly as typed, together with the check box's state.
    m_runner->start(Combo1->currentText(), Check1->isChecked());
}

void Form_PDF::sortByHeader(int column)
{
    // One order is shared by all columns and flips on every click, so a newly clicked column
    // starts with the opposite of the last order used.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_list->sort(column, m_sortOrder);
    ListView1->header()->setSortIndicator(column, m_sortOrder);
}

void Form_PDF::chooseFolder()
{
    const QString chosen = BrowseForFolder(this, m_fileFolder, tr("请选择目的文件夹："), false);
    // A cancelled or unreadable choice keeps the current folder and resets the label to that
    // folder's path alone.
    if (chosen.isEmpty() || !showFolder(chosen))
        Label5->setText(m_fileFolder);
}

void Form_PDF::openCurrentFile()
{
    if (QListWidgetItem *item = File1->currentItem())
        OpenQuietly(m_fileFolder + item->text());
}

void Form_PDF::deleteFiles()
{
    if (File1->count() == 0)
        return;
    File1->setEnabled(false);
    QStringList existing;
    for (const QString &name : selectedFileNames()) {
        // Names whose file is already gone are skipped. An empty list makes no trash call and is
        // reported as a complete delete.
        if (FileExists(m_fileFolder + name))
            existing << m_fileFolder + name;
    }
    const QStringList stayed = existing.isEmpty() ? QStringList() : SendToRecycleBin(existing);
    File1->setEnabled(true);
    refreshFiles();
    ReportDeleted(stayed);
}

void Form_PDF::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show opens the tree at the folder; later shows leave the tree where the user
    // left it.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Once the window is up, open the tree at the file list's folder.
    QTimer::singleShot(0, this, [this] { usrDir1->打开指定目录(m_fileFolder); });
}

void Form_PDF::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PaintListStripes(ListView1);
    // Picture1 is kept centred in the window while it is visible.
    if (Picture1->isVisible())
        Picture1->move((width() - Picture1->width()) / 2, (height() - Picture1->height()) / 2);
}

void Form_PDF::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The close is always accepted, and MainWindows is told that the merge form has closed.
    MainWindows::instance().mainWindowClosed(FormNames::Merge);
}
