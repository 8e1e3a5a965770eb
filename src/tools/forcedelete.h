#pragma once

#include <QString>
#include <QStringList>

// Deletes a file whatever its permissions; every failure is ignored. A
// symbolic link is removed itself, its target left alone.
void ForceDelete(const QString &path);

// Removes the emptied folders of the list, from its last entry to its first,
// so that trees listed parents-first go from the bottom up. A folder that
// still holds something stays; the cache's "index-dir" is never touched.
void RemoveEmptyFolders(const QStringList &folders);
