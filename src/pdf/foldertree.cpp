/*
 * Builds and keeps a Qt item model of the folder tree. Every node is indexed by its unique key in
 * m_nodes, so lookups by key never walk the tree. The environment supplies the desktop and
 * documents paths, the drive list, the live disc label and the icons. loadTree builds the top
 * levels, and handleNode, expand and click read one further level of sub-folders on demand and set
 * m_dirName. openFolder walks a path part by part through those keys, opening each ancestor.
 * setBusy counts nested busy sections, so busyChanged fires only at the outermost start and end.
 */
#include "pdf/foldertree.h"

#include "base/folders.h"
#include "base/settingskeys.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Lower-cases everything, then upper-cases the first character after whitespace, so "my  PDF
// files" gives "My  Pdf Files" and "a-b" gives "A-b". Empty text stays empty.
QString ProperCase(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

// Flipping every letter turns "Data" into "dATA".
QString FolderNodeText(const QString &folder, const QString &name)
{
    // The same name in other letters reaches the folder only where case is
    // ignored; a name without letters tells nothing and stays as it is.
    QString other = name;
    for (QChar &c : other)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    const QDir parent(folder);
    // The flipped name counts as found by case-insensitive lookup only when QDir says it exists
    // but it is not itself listed. If a real folder "dATA" sits beside "Data", it is listed, and
    // the name stays as it is.
    const bool ignoresCase = other != name && parent.exists(other)
        && !parent.entryList(QDir::Dirs | QDir::Hidden | QDir::System).contains(other);
    return ignoresCase ? ProperCase(name) : name;
}

QString DriveNodeText(const DriveInfo &drive)
{
    // Label "SYSTEM" on name "C:" gives "System (C:)".
    const QString label = drive.volumeLabel.isEmpty() ? DriveDefaultLabel(drive.type) : ProperCase(drive.volumeLabel);
    return label + QStringLiteral(" (") + drive.name + QLatin1Char(')');
}

FolderTreeEnvironment FolderTreeEnvironment::System()
{
    FolderTreeEnvironment env;
    // An unavailable location gives an empty string, which loadTree checks before reading
    // sub-folders.
    env.desktop = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).trimmed();
    env.documents =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).trimmed();
    env.drives = MountedDrives;
    env.currentLabel = CurrentVolumeLabel;
    return env;
}

FolderTreeModel::FolderTreeModel(FolderTreeEnvironment environment, QObject *parent)
    : QStandardItemModel(parent)
    , m_env(std::move(environment))
{
    // Holds only until loadLastFolder runs, if it is called.
    m_dirName = ProgramDataFolder();
}

void FolderTreeModel::loadLastFolder()
{
    const QString last = ReadSetting(Keys::LastTreeFolder, ProgramDataFolder());
    // A saved folder that has since gone falls back to the program's folder.
    m_dirName = folderExists(last) ? last : ProgramDataFolder();
}

bool FolderTreeModel::folderExists(const QString &path)
{
    return FolderExists(path);
}

QString FolderTreeModel::keyOf(const QStandardItem *item) const
{
    return item ? item->data(KeyRole).toString() : QString();
}

void FolderTreeModel::setBusy(bool busy)
{
    // Nested calls, such as openFolder calling expand, take the count from 1 to 2 and back without
    // a signal. A false at zero is ignored, so an extra release cannot drive the count negative.
    if (busy && m_busy++ == 0)
        emit busyChanged(true);
    else if (!busy && m_busy > 0 && --m_busy == 0)
        emit busyChanged(false);
}

QStandardItem *FolderTreeModel::addNode(QStandardItem *parent, const QString &key, const QString &text,
                                        const QString &picture)
{
    // A key already present returns null and callers skip it. This is how re-reading a folder adds
    // only the sub-folders that are new. The new item belongs to parent's row.
    if (m_nodes.contains(key))
        return nullptr;
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(key, KeyRole);
    setPicture(item, picture);
    parent->appendRow(item);
    m_nodes.insert(key, item);
    return item;
}

void FolderTreeModel::setPicture(QStandardItem *item, const QString &picture)
{
    item->setData(picture, PictureRole);
    // PictureRole is stored even without an icon provider, so collapse and expand can still switch
    // pictures by key.
    if (m_env.icons)
        item->setIcon(m_env.icons(picture));
}

void FolderTreeModel::loadTree()
{
    setBusy(true);
    // clear() deletes every item, and m_nodes holds pointers to them, so both are emptied
    // together.
    clear();
    m_nodes.clear();
    QStandardItem *desktop = addNode(invisibleRootItem(), DesktopKey, tr("桌面"), QStringLiteral("Desktop"));
    addNode(desktop, DocumentsKey, tr("我的文档"), QStringLiteral("folder"));
    if (!m_env.documents.isEmpty())
        addSubfolderNodes(m_env.documents, DocumentsKey);
    // The node shows the name translated; DirName keeps it as it is.
    QStandardItem *computer = addNode(desktop, ComputerKey, tr(ComputerDirName.toUtf8().constData()),
                                      QStringLiteral("MyComputer"));
    // Without a drives provider the computer node stays empty.
    const QList<DriveInfo> drives = m_env.drives ? m_env.drives() : QList<DriveInfo>();
    for (const DriveInfo &drive : drives) {
        if (drive.type == DriveType::NoRootFolder)
            continue;
        QStandardItem *item = addNode(computer, drive.key, DriveNodeText(drive), DrivePicture(drive.type));
        // Null when the provider reported a key that is already in the tree.
        if (!item)
            continue;
        // handleNode and drivePartOf work from these roles alone, without asking the environment
        // again.
        item->setData(drive.root, RootRole);
        item->setData(int(drive.type), DriveTypeRole);
        // Removable media are read only when the user asks for them.
        if (drive.type != DriveType::Removable)
            addSubfolderNodes(drive.root, drive.key);
    }
    // Passing DesktopKey makes each desktop folder bring its own sub-folders as well.
    if (!m_env.desktop.isEmpty())
        addSubfolderNodes(m_env.desktop, DesktopKey);
    setBusy(false);
}

void FolderTreeModel::addSubfolderNodes(const QString &path, const QString &parentKey)
{
    QStandardItem *parent = node(parentKey);
    if (!parent || path.isEmpty())
        return;
    // The trailing separator makes folder + name the sub-folder's path, as in "C:\pdf" → "C:\pdf\"
    // → key "C:\pdf\old".
    const QString folder = WithTrailingSeparator(QDir::toNativeSeparators(path));
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                     QDir::Name | QDir::IgnoreCase);
    QList<QStandardItem *> added;
    for (const QString &name : names) {
        // The key is the real path: on a case-sensitive file system a
        // proper-cased name would name another folder or none.
        if (QStandardItem *item = addNode(parent, folder + name, FolderNodeText(folder, name),
                                          QStringLiteral("folder")))
            added.append(item);
    }
    // Only the desktop's direct children recurse, one level deep, because those calls pass the
    // child's key and not DesktopKey.
    if (parentKey == DesktopKey) {
        for (QStandardItem *item : std::as_const(added))
            addSubfolderNodes(keyOf(item), keyOf(item));
    }
}

void FolderTreeModel::handleNode(QStandardItem *item)
{
    if (!item)
        return;
    const QString key = keyOf(item);
    if (key.startsWith(DriveKeyPrefix)) {
        const QString root = item->data(RootRole).toString();
        const auto type = DriveType(item->data(DriveTypeRole).toInt());
        // The label is re-read only while the disc's root exists. The shown name drops the
        // trailing separator, so "E:\" becomes "E:".
        if (type == DriveType::CdRom && m_env.currentLabel && folderExists(root)) {
            DriveInfo drive{key, root, root.size() > 1 ? root.chopped(1) : root, type, m_env.currentLabel(root)};
            // A disc without a label shows " (name)".
            item->setText(drive.volumeLabel.isEmpty() ? QStringLiteral(" (") + drive.name + QLatin1Char(')')
                                                      : DriveNodeText(drive));
        }
        // A drive that already has children only sets DirName. It returns before the re-read and
        // before nodeClicked.
        if (item->hasChildren()) {
            m_dirName = root;
            return;
        }
        if (key != DriveKeyPrefix + QStringLiteral("65")) // drive A is read only when opened
            addSubfolderNodes(root, key);
        m_dirName = root;
    } else if (key == ComputerKey) {
        m_dirName = ComputerDirName;
    } else if (key == DesktopKey) {
        m_dirName = m_env.desktop;
    } else if (key == DocumentsKey) {
        m_dirName = m_env.documents;
    } else {
        // A folder's key is its path, so DirName is the key plus the separator.
        m_dirName = WithTrailingSeparator(key);
    }
    // Re-reading is cheap for known folders because addNode skips existing keys, so only folders
    // created since the last read appear. An empty desktop or documents path returns at once
    // inside addSubfolderNodes.
    if (key != ComputerKey)
        addSubfolderNodes(m_dirName, key);
    emit nodeClicked(item);
}

void FolderTreeModel::click(QStandardItem *item)
{
    handleNode(item);
    // Saved after handleNode so that the setting holds the DirName this node produced.
    WriteSetting(Keys::LastTreeFolder, m_dirName);
    emit clicked();
}

void FolderTreeModel::expand(QStandardItem *item)
{
    // ExpandedRole makes a repeated expand a no-op until collapse clears it.
    if (!item || item->data(ExpandedRole).toBool())
        return;
    item->setData(true, ExpandedRole);
    setBusy(true);
    const QString key = keyOf(item);
    if (key != ComputerKey && key != DesktopKey) {
        // Running handleNode on each child reads that child's sub-folders, so the view can tell
        // which children can open. Each of these calls also sets DirName and emits nodeClicked, so
        // handleNode(item) runs last to leave DirName on the expanded node.
        for (int row = 0; row < item->rowCount(); ++row)
            handleNode(item->child(row));
    }
    handleNode(item);
    // Keys beginning "root" are the desktop, documents, computer and drive nodes, which keep their
    // own pictures. Only folders switch to "open".
    if (!key.startsWith(QLatin1String("root")))
        setPicture(item, QStringLiteral("open"));
    setBusy(false);
    emit expandRequested(item->index());
}

void FolderTreeModel::collapse(QStandardItem *item)
{
    if (!item || !item->data(ExpandedRole).toBool())
        return;
    item->setData(false, ExpandedRole);
    if (!keyOf(item).startsWith(QLatin1String("root")))
        setPicture(item, QStringLiteral("folder"));
}

QStandardItem *FolderTreeModel::findNode(const QString &key) const
{
    // An exact hash hit comes first. Otherwise the first key in hash order that matches ignoring
    // case is returned, and that order is unspecified when several keys differ only in case.
    if (QStandardItem *exact = node(key))
        return exact;
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return nullptr;
}

QString FolderTreeModel::drivePartOf(const QString &path) const
{
    // The drive part is the root of the volume the path lies on: "D:" for
    // D:\pdf, "/media/usb" for /media/usb/pdf, "" for /home.
    QString best;
    bool found = false;
    if (QStandardItem *computer = node(ComputerKey)) {
        for (int row = 0; row < computer->rowCount(); ++row) {
            // The longest matching root wins. With roots "/" and "/media/usb", "/" chops to "",
            // and "" + "/" matches every absolute path, so found lets an empty root count.
            // "/media/usb/pdf" then picks "/media/usb".
            QString root = computer->child(row)->data(RootRole).toString();
            if (root.endsWith(QDir::separator()))
                root.chop(1);
            const bool under = path.startsWith(root + QDir::separator(), Qt::CaseInsensitive);
            if (under && (!found || root.size() > best.size())) {
                // Taken from path rather than root so that the result keeps the path's own letter
                // case.
                best = path.left(root.size());
                found = true;
            }
        }
    }
    if (found)
        return best;
#ifdef Q_OS_WIN
    // The fallback is the text before the first separator: "C:\x" gives "C:" and "/home/x" gives
    // "".
    return path.section(QLatin1Char('\\'), 0, 0);
#else
    return path.section(QLatin1Char('/'), 0, 0);
#endif
}

FolderTreeModel::OpenResult FolderTreeModel::openFolder(const QString &path)
{
    setBusy(true);
    const QString native = QDir::toNativeSeparators(path);
    QString built = drivePartOf(native);
    // For "D:\pdf\a" the drive part is "D:", mid(3) is "pdf\a" and the parts are "pdf" and "a".
    // built then becomes "D:\pdf", then "D:\pdf\a", matching the keys addSubfolderNodes makes.
    const QStringList parts = native.mid(built.size() + 1).split(QDir::separator());
    const QString separator = PathSeparator();
    OpenResult result;
    // A path that is only its drive part walks nothing and leaves node null.
    if (native.size() > built.size()) {
        for (const QString &part : parts) {
            built += separator + part;
            QStandardItem *item = findNode(built);
            // The walk stops at the first missing part. node keeps the last part found and found
            // is false.
            if (!item) {
                result.found = false;
                break;
            }
            // Selecting a node shows it: every closed node above it opens, top
            // first, which reads the next level before it is looked for.
            QList<QStandardItem *> above;
            for (QStandardItem *parent = item->parent(); parent; parent = parent->parent())
                above.prepend(parent);
            for (QStandardItem *parent : std::as_const(above))
                expand(parent);
            result.node = item;
            result.found = true;
        }
    }
    // The final node is opened as well, so its own children are read one level ahead.
    if (result.node && result.node->hasChildren())
        expand(result.node);
    if (result.node)
        emit selectRequested(result.node->index());
    setBusy(false);
    return result;
}
