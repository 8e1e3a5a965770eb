#pragma once

#include "pdf/drives.h"

#include <QHash>
#include <QIcon>
#include <QStandardItemModel>
#include <QString>

#include <functional>

// "my pdf files" -> "My Pdf Files": each word's first letter upper case, the
// rest lower case.
QString ProperCase(const QString &text);

// A folder node's text: the name as it is, or in proper case where the file
// system ignores case (there "TMP" and "tmp" are one folder, so the tree may
// show it either way). On a case-sensitive file system "Data" and "data" are
// two folders and must not look the same.
QString FolderNodeText(const QString &folder, const QString &name);

// A drive node's text: the label in proper case (or the type's default label
// when the volume has none), then " (", the drive's name and ")".
QString DriveNodeText(const DriveInfo &drive);

// Where the tree finds the desktop, the documents and the drives. Tests
// point it at folders of their own.
struct FolderTreeEnvironment
{
    QString desktop;
    QString documents;
    std::function<QList<DriveInfo>()> drives;
    std::function<QString(const QString &root)> currentLabel; // a disc's label now
    std::function<QIcon(const QString &picture)> icons;       // picture key -> icon

    static FolderTreeEnvironment System();
};

// The folder tree behind usrDir: the desktop at the top, under it the
// documents, the computer with its drives, and the desktop's folders. Every
// node has a unique key (a folder's is its path). Sub-folders are read one
// level ahead of what the user has opened.
class FolderTreeModel final : public QStandardItemModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderTreeModel)
public:
    enum Role { KeyRole = Qt::UserRole + 1, PictureRole, RootRole, DriveTypeRole, ExpandedRole };

    static inline const QString DesktopKey = QStringLiteral("root61_Desktop");
    static inline const QString DocumentsKey = QStringLiteral("root62_MyDoc");
    static inline const QString ComputerKey = QStringLiteral("root63_mycomputer");
    // DirName after a click on the computer node (and saved as the last
    // folder): kept as it is; the node shows it translated.
    static inline const QString ComputerDirName = QStringLiteral(QT_TRANSLATE_NOOP("FolderTreeModel", "我的电脑"));

    explicit FolderTreeModel(FolderTreeEnvironment environment, QObject *parent = nullptr);

    // DirName: the folder of the last handled node, ending in the separator
    // (the desktop and documents folders as they are; "我的电脑").
    QString dirName() const { return m_dirName; }
    // DirName from "最后一次打开的目录" when that folder exists, else the
    // program's folder.
    void loadLastFolder();
    const FolderTreeEnvironment &environment() const { return m_env; }

    // LoadTreeView: clears and builds the tree.
    void loadTree();
    // Adds a node for each sub-folder of path under the parent node that is
    // not in the tree yet; the desktop's folders bring their own sub-folders.
    void addSubfolderNodes(const QString &path, const QString &parentKey);

    QStandardItem *node(const QString &key) const { return m_nodes.value(key); }
    QString keyOf(const QStandardItem *item) const;

    // The node-click logic: sets DirName for the node and loads its
    // sub-folders. Emits nodeClicked unless it is a drive that had them.
    void handleNode(QStandardItem *item);
    // A click of the user: the node-click logic, then DirName is saved and
    // clicked() emitted.
    void click(QStandardItem *item);
    // The node is being opened: each child (except under the computer and
    // the desktop) and the node itself get the node-click logic, so the tree
    // knows which children open further. Emits expandRequested.
    void expand(QStandardItem *item);
    void collapse(QStandardItem *item);

    // 打开指定目录: from the path's drive part (the root of the drive it lies
    // on) walks its parts, opening the tree down to each. Returns the last
    // node found (selected) and whether the last part was.
    struct OpenResult
    {
        QStandardItem *node = nullptr;
        bool found = false;
    };
    OpenResult openFolder(const QString &path);

    // 目录是存在
    static bool folderExists(const QString &path);

signals:
    void busyChanged(bool busy);
    void nodeClicked(QStandardItem *item);
    void clicked();
    void expandRequested(const QModelIndex &index);
    void selectRequested(const QModelIndex &index);

private:
    QStandardItem *addNode(QStandardItem *parent, const QString &key, const QString &text, const QString &picture);
    void setPicture(QStandardItem *item, const QString &picture);
    QStandardItem *findNode(const QString &key) const;
    QString drivePartOf(const QString &path) const;
    void setBusy(bool busy);

    FolderTreeEnvironment m_env;
    QHash<QString, QStandardItem *> m_nodes;
    QString m_dirName;
    int m_busy = 0;
};
