#pragma once

#include <QString>

// Putting a finished file in its place without writing through a link that
// someone left there: a link at the place is never followed.

// Something is at path: a file, a folder, or a link (a dangling one too).
bool PathTaken(const QString &path);

// Renames a file, failing rather than replacing anything at the new path (a
// file, a folder or a link, dangling or not).
bool RenameWithoutReplacing(const QString &from, const QString &to);
