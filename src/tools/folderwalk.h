#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Walks of the cache folders. Each lists every kind of entry (hidden and
// system ones too) in name order, skips "pagefile.sys" everywhere and a
// "RECYCLER" at a file-system root (letter case ignored), and with the
// recurse flag walks each sub-folder after the whole listing, so a folder's
// children stand before its grandchildren. A folder that cannot be listed
// adds nothing. Symbolic links are never followed: a link counts as a file.

// Whether a folder (ending in the separator) is a file-system root. Tests
// stand a temporary folder in for one.
using RootTest = std::function<bool(const QString &folder)>;
bool IsFileSystemRoot(const QString &folder);

// Appends folder + name of every sub-folder. Does nothing for a relative path.
void CollectSubfolders(const QString &folder, QStringList &list, bool recurse,
                       const RootTest &isRoot = IsFileSystemRoot);
// Appends folder + name of every entry that is not a folder.
void CollectFiles(const QString &folder, QStringList &list, bool recurse, const RootTest &isRoot = IsFileSystemRoot);
