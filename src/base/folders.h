#pragma once

#include <QString>

// The platform's path separator as text ("/" here, "\" on Windows).
QString PathSeparator();
// Appends the separator unless the path already ends in one.
QString WithTrailingSeparator(const QString &path);

// How this platform tells names apart: exactly here, where a.pdf and A.pdf
// are two files; letter case ignored on Windows.
Qt::CaseSensitivity PathCaseSensitivity();

bool FileExists(const QString &path);
// Said when a file to open is gone (context "Shell").
inline const QString FileMissingText = QString::fromUtf8(QT_TRANSLATE_NOOP("Shell", "文件不存在！"));
bool FolderExists(const QString &path);

inline const QString FolderNameErrorText = QString::fromUtf8(
    QT_TRANSLATE_NOOP("Folders", "文件夹名称有误！不能创建文件夹！"));

// Creates every missing folder of the path, each component cleaned by
// SafeFolderName (a leading dot stays), and returns the path without a trailing separator; empty when
// the folder does not exist at the end. Shows FolderNameErrorText (once) when
// a network path has no server or a component cleans to nothing.
QString EnsureFolder(const QString &path);
