#pragma once

#include <QString>

// The longest name the file system takes (bytes of its encoding).
inline constexpr int FileSystemNameLimit = 255;
// Room kept for what the program appends to a cleaned name: "-1000",
// "[0001]" and "." with a six-letter type.
inline constexpr int NameSuffixReserve = 5 + 6 + 7;

// Cleans text for use as one file or folder name: forbidden characters and
// line breaks removed, leading and trailing dots dropped, length limited to
// 400 bytes of the legacy code page and to what the file system takes with
// the program's suffixes. May return an empty text.
QString SafeFileName(const QString &text);
