/*
 * Tests the folder tree model against a fake machine whose drives, desktop and documents folders
 * are all sub-folders of one temporary directory. Before each test, init gives fresh settings,
 * makes the folder layout, hands the model an environment whose drive list comes from a lambda,
 * and loads the tree. The tests then look nodes up by key and drive the model through click,
 * expand, collapse, openFolder, addSubfolderNodes and loadLastFolder. They check node texts, child
 * counts, the picture and expanded roles, emitted signals and the saved last-folder setting.
 */
#include "base/settingskeys.h"
#include "pdf/foldertree.h"
#include "support/testmain.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {
// A machine in a folder: drives are folders, so are the desktop and documents.
struct FakeMachine
{
    // Removes its folders when destroyed, so each machine's layout disappears when init replaces
    // m_machine.
    QTemporaryDir dir;
    QString path(const QString &relative) const { return dir.filePath(relative); }
    void mkdirs(const QStringList &folders) const
    {
        for (const QString &folder : folders)
            QDir().mkpath(path(folder));
    }
    // Builds the DriveInfo for one drive folder: the root ends in a separator and the key is
    // DriveKeyFor of that root. Tests rebuild a drive this way to find its node by the same key
    // and to compare dirName with its root.
    DriveInfo drive(const QString &folder, DriveType type, const QString &label) const
    {
        const QString root = path(folder) + QLatin1Char('/');
        // Only the key and root fields are read back by the tests.
        return {DriveKeyFor(root), root, path(folder), type, label};
    }
};
}

class FolderTreeTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void properCase_data();
    void properCase();
    void driveKeys();
    void buildsTheNodeScheme();
    void clickingAFolder();
    void clickingARemovableDriveLoadsIt();
    void clickingTheComputerNode();
    void expandingReadsOneLevelAhead();
    void openFolder_data();
    void openFolder();
    void aFolderShowsOnlyOnTheRouteThatLoadedItFirst();
    void reloadingCollapsesEverything();
    void lastFolderSetting();
    void foldersDifferingInCaseLookDifferent();

private:
    // Destroyed after m_tree, since members go in reverse order; the drive lambda given to the
    // tree refers to this machine.
    std::unique_ptr<FakeMachine> m_machine;
    std::unique_ptr<FolderTreeModel> m_tree;
};

void FolderTreeTest::init()
{
    UseFreshSettings();
    m_machine = std::make_unique<FakeMachine>();
    FakeMachine &m = *m_machine;
    // The "c" drive gets three first-level folders, one of them hidden, and "e" gets nested
    // folders. "d" stays empty. "home" holds both desktop and documents, so their folders can also
    // be reached through the home drive.
    m.mkdirs({"c/my pdf files/2020", "c/Windows/System", "c/.hidden", "e/stick/inner", "d", "home/docs/letters/old",
              "home/desk/projects/a", "home/desk/notes"});
    FolderTreeEnvironment env;
    env.desktop = m.path(QStringLiteral("home/desk"));
    env.documents = m.path(QStringLiteral("home/docs"));
    // Captures the machine by reference, so the list is valid only while m_machine holds this
    // machine; init replaces the machine and the tree together.
    env.drives = [&m] {
        return QList<DriveInfo>{m.drive(QStringLiteral("c"), DriveType::Fixed, QString()),
                                m.drive(QStringLiteral("d"), DriveType::CdRom, QString()),
                                m.drive(QStringLiteral("e"), DriveType::Removable, QString()),
                                m.drive(QStringLiteral("home"), DriveType::Fixed, QStringLiteral("DATA disk")),
                                m.drive(QStringLiteral("none"), DriveType::NoRootFolder, QString())};
    };
    m_tree = std::make_unique<FolderTreeModel>(env);
    m_tree->loadTree();
}

// Each word keeps its first character as an upper-case letter and lowers the rest, so "eP1234
// dOCS" becomes "Ep1234 Docs". Digits, dots and characters without case pass through, as in
// "2020.v1".
void FolderTreeTest::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("words") << "my pdf files"
                           << "My Pdf Files";
    QTest::newRow("upper case lowered") << "DATA"
                                        << "Data";
    QTest::newRow("mixed") << "eP1234 dOCS"
                           << "Ep1234 Docs";
    QTest::newRow("dots and digits stay") << "2020.v1"
                                          << "2020.v1";
    QTest::newRow("chinese") << "专利 文件"
                             << "专利 文件";
}

void FolderTreeTest::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ProperCase(text), expected);
}

// A drive-letter root gives a numeric suffix after the prefix, whether or not it has a separator
// and in either case of letter. A POSIX path keeps its text with any trailing separator dropped,
// except the root "/".
void FolderTreeTest::driveKeys()
{
    QCOMPARE(DriveKeyFor(QStringLiteral("C:\\")), QStringLiteral("rootqzk67"));
    QCOMPARE(DriveKeyFor(QStringLiteral("a:")), QStringLiteral("rootqzk65"));
    QCOMPARE(DriveKeyFor(QStringLiteral("/")), QStringLiteral("rootqzk/"));
    QCOMPARE(DriveKeyFor(QStringLiteral("/media/usb/")), QStringLiteral("rootqzk/media/usb"));
}

// After loadTree there is one top row, the desktop. Under it come the documents node, the computer
// node, and then the desktop's own folders in name order.
void FolderTreeTest::buildsTheNodeScheme()
{
    FakeMachine &m = *m_machine;
    QCOMPARE(m_tree->rowCount(), 1);
    QStandardItem *desktop = m_tree->item(0);
    QCOMPARE(m_tree->keyOf(desktop), FolderTreeModel::DesktopKey);
    QCOMPARE(desktop->text(), QStringLiteral("桌面"));
    QCOMPARE(desktop->child(0)->text(), QStringLiteral("我的文档"));
    QCOMPARE(desktop->child(1)->text(), QStringLiteral("我的电脑"));
    // The desktop's own folders follow, with their sub-folders already read.
    QCOMPARE(desktop->child(2)->text(), QStringLiteral("notes"));
    QCOMPARE(desktop->child(3)->text(), QStringLiteral("projects"));
    // "projects" already holds its sub-folder "a", one level below the desktop's folders.
    QCOMPARE(desktop->child(3)->rowCount(), 1);

    QStandardItem *computer = desktop->child(1);
    QCOMPARE(computer->rowCount(), 4); // no node for a drive without a root folder
    QStringList texts;
    for (int row = 0; row < computer->rowCount(); ++row)
        texts << computer->child(row)->text();
    // Each drive text is a label chosen by drive type followed by the drive folder in parentheses.
    // A drive with its own label shows that label through ProperCase instead, so "DATA disk"
    // becomes "Data Disk".
    QCOMPARE(texts,
             (QStringList{"本地磁盘 (" + m.path("c") + ")", "CD 驱动器 (" + m.path("d") + ")",
                          "3.5 英寸软盘 (" + m.path("e") + ")", "Data Disk (" + m.path("home") + ")"}));
    QCOMPARE(computer->child(0)->data(FolderTreeModel::PictureRole).toString(), QStringLiteral("fixed"));
    QCOMPARE(computer->child(1)->data(FolderTreeModel::PictureRole).toString(), QStringLiteral("cd"));
    QCOMPARE(computer->child(2)->data(FolderTreeModel::PictureRole).toString(), QStringLiteral("remove"));
    // Fixed drives show their first level, hidden folders included; removable ones nothing yet.
    QStandardItem *c = computer->child(0);
    // The three folders are ".hidden", "my pdf files" and "Windows", with ".hidden" sorted first.
    QCOMPARE(c->rowCount(), 3);
    QCOMPARE(c->child(0)->text(), QStringLiteral(".hidden"));
    // Names as they are on this case-sensitive file system.
    QCOMPARE(c->child(1)->text(), QStringLiteral("my pdf files"));
    // A folder node's key is its full path with no trailing separator.
    QCOMPARE(m_tree->keyOf(c->child(1)), m.path("c/my pdf files"));
    QCOMPARE(c->child(1)->rowCount(), 0); // one level only
    QCOMPARE(computer->child(2)->rowCount(), 0);
    // Documents: one level.
    QCOMPARE(desktop->child(0)->rowCount(), 1);
    QCOMPARE(desktop->child(0)->child(0)->rowCount(), 0);
}

// Four names, two of which differ only in case, are read under the notes node; addSubfolderNodes
// takes any parent key. Both "Data" and "data" appear with their own spelling. The texts are
// sorted first because their order is not what is checked.
void FolderTreeTest::foldersDifferingInCaseLookDifferent()
{
    m_machine->mkdirs({"e/cased/Data", "e/cased/data", "e/cased/tmp", "e/cased/2020"});
    const QString folder = m_machine->path(QStringLiteral("e/cased/"));
    QStandardItem *cased = m_tree->node(m_machine->path(QStringLiteral("home/desk/notes")));
    QVERIFY(cased);
    m_tree->addSubfolderNodes(folder, m_tree->keyOf(cased));
    QStringList texts;
    for (int row = 0; row < cased->rowCount(); ++row)
        texts << cased->child(row)->text();
    texts.sort();
    QCOMPARE(texts, (QStringList{"2020", "Data", "data", "tmp"}));
    QCOMPARE(FolderNodeText(folder, QStringLiteral("tmp")), QStringLiteral("tmp"));
}

// A click sets dirName to the folder path plus a trailing separator. It reads the folder's
// sub-folders, emits clicked and nodeClicked once each, and saves that same path as the last tree
// folder.
void FolderTreeTest::clickingAFolder()
{
    QSignalSpy clicked(m_tree.get(), &FolderTreeModel::clicked);
    QSignalSpy nodeClicked(m_tree.get(), &FolderTreeModel::nodeClicked);
    QStandardItem *folder = m_tree->node(m_machine->path("c/my pdf files"));
    QVERIFY(folder);
    m_tree->click(folder);
    QCOMPARE(m_tree->dirName(), m_machine->path("c/my pdf files/"));
    QCOMPARE(folder->rowCount(), 1); // its sub-folders came with the click
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(nodeClicked.size(), 1);
    QCOMPARE(ReadSetting(Keys::LastTreeFolder), m_machine->path("c/my pdf files/"));
}

// The removable drive has no children after loadTree. The first click reads "stick" and emits
// nodeClicked; a second click only sets dirName again.
void FolderTreeTest::clickingARemovableDriveLoadsIt()
{
    const DriveInfo e = m_machine->drive(QStringLiteral("e"), DriveType::Removable, QString());
    QStandardItem *drive = m_tree->node(e.key);
    QSignalSpy nodeClicked(m_tree.get(), &FolderTreeModel::nodeClicked);
    m_tree->click(drive);
    QCOMPARE(drive->rowCount(), 1);
    QCOMPARE(m_tree->dirName(), e.root);
    QCOMPARE(nodeClicked.size(), 1);
    // A drive that has its folders: DirName only, no NodeClick.
    m_tree->click(drive);
    QCOMPARE(nodeClicked.size(), 1);
    QCOMPARE(m_tree->dirName(), e.root);
}

// The computer node's dirName is its display text, not a path. The documents node gives its path
// without the trailing separator that a folder click adds.
void FolderTreeTest::clickingTheComputerNode()
{
    QSignalSpy clicked(m_tree.get(), &FolderTreeModel::clicked);
    m_tree->click(m_tree->node(FolderTreeModel::ComputerKey));
    QCOMPARE(m_tree->dirName(), QStringLiteral("我的电脑"));
    QCOMPARE(clicked.size(), 1);
    m_tree->click(m_tree->node(FolderTreeModel::DocumentsKey));
    QCOMPARE(m_tree->dirName(), m_machine->path("home/docs"));
}

// Expanding a drive reads the children of each of its children. "my pdf files" gains "2020" and
// "Windows" gains "System", but "2020" itself stays empty.
void FolderTreeTest::expandingReadsOneLevelAhead()
{
    QStandardItem *c = m_tree->node(m_machine->drive(QStringLiteral("c"), DriveType::Fixed, {}).key);
    QSignalSpy expandRequested(m_tree.get(), &FolderTreeModel::expandRequested);
    m_tree->expand(c);
    // Each child now knows its own children, so the view can tell which open.
    QCOMPARE(m_tree->node(m_machine->path("c/my pdf files"))->rowCount(), 1);
    QCOMPARE(m_tree->node(m_machine->path("c/Windows"))->rowCount(), 1);
    QVERIFY(!m_tree->node(m_machine->path("c/my pdf files/2020"))->hasChildren());
    QCOMPARE(expandRequested.size(), 1);
    QStandardItem *folder = m_tree->node(m_machine->path("c/Windows"));
    m_tree->expand(folder);
    // Expand and collapse switch a folder's picture between "open" and "folder", while the drive
    // keeps its type picture "fixed".
    QCOMPARE(folder->data(FolderTreeModel::PictureRole).toString(), QStringLiteral("open"));
    m_tree->collapse(folder);
    QCOMPARE(folder->data(FolderTreeModel::PictureRole).toString(), QStringLiteral("folder"));
    QCOMPARE(c->data(FolderTreeModel::PictureRole).toString(), QStringLiteral("fixed"));
}

// openFolder walks from the matching drive node down one path part at a time. It selects the
// deepest node it reached and reports found only when the whole path matched exactly.
void FolderTreeTest::openFolder_data()
{
    QTest::addColumn<QString>("path"); // under the fake machine
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("selected"); // empty: nothing
    QTest::newRow("two levels down") << "c/my pdf files/2020" << true << "c/my pdf files/2020";
    QTest::newRow("trailing separator: the folder, but false") << "c/my pdf files/" << false << "c/my pdf files";
    QTest::newRow("letter case ignored when no exact match") << "c/MY PDF FILES" << true << "c/my pdf files";
    QTest::newRow("missing part stops the walk") << "c/Windows/Nothing/x" << false << "c/Windows";
    // A drive root alone gives no node and no selection request, nor does a path under no drive.
    QTest::newRow("the drive's root: nothing") << "c/" << false << "";
    QTest::newRow("on no drive: nothing") << "elsewhere/x" << false << "";
}

void FolderTreeTest::openFolder()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(QString, selected);
    QSignalSpy selectRequested(m_tree.get(), &FolderTreeModel::selectRequested);
    QSignalSpy busy(m_tree.get(), &FolderTreeModel::busyChanged);
    const FolderTreeModel::OpenResult result = m_tree->openFolder(m_machine->path(path));
    QCOMPARE(result.found, found);
    QCOMPARE(m_tree->keyOf(result.node), selected.isEmpty() ? QString() : m_machine->path(selected));
    QCOMPARE(selectRequested.size(), selected.isEmpty() ? 0 : 1);
    // busyChanged goes true first and false last on every row, even when nothing is found.
    QCOMPARE(busy.first().first().toBool(), true);
    QCOMPARE(busy.last().first().toBool(), false);
    // Every node above the selection is open.
    for (QStandardItem *above = result.node ? result.node->parent() : nullptr; above; above = above->parent())
        QVERIFY(above->data(FolderTreeModel::ExpandedRole).toBool());
}

// A folder already loaded under one route does not get loaded again under a second route.
void FolderTreeTest::aFolderShowsOnlyOnTheRouteThatLoadedItFirst()
{
    // The documents folder lies on the "home" drive; its sub-folder "letters"
    // came in under 我的文档 first.
    QStandardItem *letters = m_tree->node(m_machine->path("home/docs/letters"));
    QCOMPARE(m_tree->keyOf(letters->parent()), FolderTreeModel::DocumentsKey);
    QStandardItem *docsOnDrive = m_tree->node(m_machine->path("home/docs"));
    QVERIFY(docsOnDrive);
    m_tree->click(docsOnDrive);
    // Clicking the home drive's docs folder therefore adds no children, because "letters" already
    // sits under the documents node.
    QCOMPARE(docsOnDrive->rowCount(), 0);
}

// loadTree discards nodes that openFolder added and leaves the desktop node not expanded.
void FolderTreeTest::reloadingCollapsesEverything()
{
    m_tree->openFolder(m_machine->path("c/my pdf files/2020"));
    m_tree->loadTree();
    QVERIFY(!m_tree->node(m_machine->path("c/my pdf files/2020")));
    QVERIFY(!m_tree->node(FolderTreeModel::DesktopKey)->data(FolderTreeModel::ExpandedRole).toBool());
}

// loadLastFolder opens the saved folder. When the saved folder no longer exists, dirName falls
// back to ProgramDataFolder().
void FolderTreeTest::lastFolderSetting()
{
    WriteSetting(Keys::LastTreeFolder, m_machine->path("c/Windows"));
    m_tree->loadLastFolder();
    QCOMPARE(m_tree->dirName(), m_machine->path("c/Windows"));
    WriteSetting(Keys::LastTreeFolder, m_machine->path("gone"));
    m_tree->loadLastFolder();
    QCOMPARE(m_tree->dirName(), ProgramDataFolder());
}

PATENTDL_TEST_MAIN(FolderTreeTest)
#include "tst_foldertree.moc"
