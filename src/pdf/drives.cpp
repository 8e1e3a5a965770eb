/*
 * Lists the mounted volumes as drives. System and pseudo mounts are dropped, and each remaining
 * volume gets a key, a display name and a type chosen first by file system and then by mount path.
 * The list is sorted by root. The type also selects a picture name and, for three of the types, a
 * default label.
 */
#include "pdf/drives.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {
QString NativeRoot(const QString &rootPath)
{
    QString root = QDir::toNativeSeparators(rootPath);
    // A root always ends with a separator: /media/usb becomes /media/usb/, while / stays /.
    if (!root.endsWith(QDir::separator()))
        root += QDir::separator();
    return root;
}

// Mounts that hold the system's own workings, not the user's files.
bool IsSystemMount(const QString &root, const QByteArray &type)
{
    // These file system types are skipped wherever they are mounted.
    static const QList<QByteArray> skippedTypes{"squashfs", "autofs",  "devtmpfs",   "devpts",  "proc",    "sysfs",
                                                "cgroup",   "cgroup2", "securityfs", "debugfs", "tracefs", "pstore",
                                                "bpf",      "mqueue",  "hugetlbfs",  "fusectl", "configfs"};
    if (skippedTypes.contains(type))
        return true;
    // Checked before the /run/ prefix below, so media mounted under /run/media/ are kept.
    if (root.startsWith(QLatin1String("/run/media/")))
        return false;
    for (const char *prefix : {"/proc/", "/sys/", "/dev/", "/run/", "/snap/", "/var/lib/"}) {
        if (root.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

DriveType TypeOf(const QString &root, const QByteArray &fsType)
{
    const QByteArray type = fsType.toLower();
    if (type == "iso9660" || type == "udf")
        return DriveType::CdRom;
    if (type.startsWith("nfs") || type.startsWith("cifs") || type.startsWith("smb") || type.contains("sshfs")
        || type.contains("davfs") || type == "9p")
        return DriveType::Network;
    if (type == "tmpfs" || type == "ramfs")
        return DriveType::RamDisk;
    // The path counts only after the types: an nfs mount under /media/ is Network.
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
        return DriveType::Removable;
    return DriveType::Fixed;
}
}

QString DriveKeyFor(const QString &root)
{
    // A root of a letter and a colon, two or three characters long, is keyed by the upper-case
    // letter's code: c: gives DriveKeyPrefix + 67.
    const bool letter = root.size() >= 2 && root.at(1) == QLatin1Char(':') && root.at(0).isLetter()
        && (root.size() == 2 || root.size() == 3);
    if (letter)
        return DriveKeyPrefix + QString::number(root.at(0).toUpper().unicode());
    QString path = QDir::fromNativeSeparators(root);
    // Other roots drop one trailing slash: /media/usb/ gives /media/usb, while / is kept.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return DriveKeyPrefix + path;
}

QString DrivePicture(DriveType type)
{
    switch (type) {
    case DriveType::Removable:
        return QStringLiteral("remove");
    case DriveType::Fixed:
        return QStringLiteral("fixed");
    case DriveType::Network:
        return QStringLiteral("remote");
    case DriveType::CdRom:
        return QStringLiteral("cd");
    case DriveType::RamDisk:
        return QStringLiteral("ram");
    // These two fall through to unknown.
    case DriveType::Unknown:
    case DriveType::NoRootFolder:
        break;
    }
    return QStringLiteral("unknown");
}

QString DriveDefaultLabel(DriveType type)
{
    switch (type) {
    case DriveType::Removable:
        return QCoreApplication::translate("Drives", "3.5 英寸软盘");
    case DriveType::Fixed:
        return QCoreApplication::translate("Drives", "本地磁盘");
    case DriveType::CdRom:
        return QCoreApplication::translate("Drives", "CD 驱动器");
    // Other types have no default label.
    default:
        return {};
    }
}

QList<DriveInfo> MountedDrives()
{
    QList<DriveInfo> drives;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = NativeRoot(volume.rootPath());
        if (!volume.isValid() || !QFileInfo(volume.rootPath()).isDir()
            || IsSystemMount(QDir::fromNativeSeparators(root), volume.fileSystemType()))
            continue;
        DriveInfo drive;
        drive.root = root;
        drive.key = DriveKeyFor(root);
        // The name is the root without its trailing separator; a one-character root such as / is
        // kept whole.
        drive.name = root.size() > 1 ? root.chopped(1) : root;
        drive.type = TypeOf(QDir::fromNativeSeparators(root), volume.fileSystemType());
        drive.volumeLabel = volume.isReady() ? volume.name() : QString();
        // Of several volumes with the same key, the first one listed is kept.
        if (std::any_of(drives.cbegin(), drives.cend(), [&](const DriveInfo &d) { return d.key == drive.key; }))
            continue;
        drives.append(drive);
    }
    std::sort(drives.begin(), drives.end(), [](const DriveInfo &a, const DriveInfo &b) { return a.root < b.root; });
    return drives;
}

QString CurrentVolumeLabel(const QString &root)
{
    const QStorageInfo volume(root);
    // Empty when the volume is not valid or not ready.
    return volume.isValid() && volume.isReady() ? volume.name() : QString();
}
