#pragma once

#include <QString>
#include <QStringList>

// Read-only files of the program (sounds, the merge program) are looked for
// beside the executable first, as in the build folder, and then where an
// installation puts them: <prefix>/share/patentdl for data and
// <prefix>/libexec/patentdl for helper programs.

// The folders searched for data files, in order.
QStringList DataFolders(const QString &programFolder);
// The folders searched for helper programs, in order.
QStringList HelperFolders(const QString &programFolder);

// The first existing file of that name in the folders, or an empty text.
QString FindIn(const QStringList &folders, const QString &name);

// The same for this running program.
QString FindDataFile(const QString &name);
QString FindHelperProgram(const QString &name);
