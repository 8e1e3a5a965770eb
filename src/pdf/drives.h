#pragma once

#include <QList>
#include <QString>

// The kinds of drive the folder tree knows, numbered as the tree's tables
// number them.
enum class DriveType { Unknown = 0, NoRootFolder = 1, Removable = 2, Fixed = 3, Network = 4, CdRom = 5, RamDisk = 6 };

// One "drive" of the folder tree: a drive letter on Windows, a mounted volume
// elsewhere.
struct DriveInfo
{
    QString key;  // unique node key, "rootqzk..."
    QString root; // the root folder, ending in the separator
    QString name; // what the text shows in brackets: "C:" or the mount point
    DriveType type = DriveType::Unknown;
    QString volumeLabel; // as the volume has it; may be empty
};

inline const QString DriveKeyPrefix = QStringLiteral("rootqzk");

// "rootqzk67" for C:\ (the letter's character code), "rootqzk/media/usb"
// for a mount point: stable as long as the volume stays where it is.
QString DriveKeyFor(const QString &root);

// The picture key and the label shown when the volume has none.
QString DrivePicture(DriveType type);
QString DriveDefaultLabel(DriveType type);

// The mounted volumes a user keeps files on, root first, in path order.
QList<DriveInfo> MountedDrives();
// The volume's label as it is now (a disc may have changed); empty when the
// drive is not ready or has none.
QString CurrentVolumeLabel(const QString &root);
