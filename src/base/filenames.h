#pragma once

#include <QString>

// The longest name the file system takes (bytes of its encoding).
inline constexpr int FileSystemNameLimit = 255;
// What the program may append to a row's Name on disk: a counter of the
// rename policy up to "[99999]", "." with a type of up to six letters, and
// the suffix of the file a body is written to before it is complete
// (".XXXXXX.part").
inline constexpr int CounterSuffixReserve = 7;
inline constexpr int TypeSuffixReserve = 7;
inline constexpr int PartFileSuffixBytes = 12;
inline constexpr int NameSuffixReserve = CounterSuffixReserve + TypeSuffixReserve + PartFileSuffixBytes;
// The most a Name may hold (bytes of UTF-8), so that a Name cleaned once is
// never cut again and every suffix still fits the file system.
inline constexpr int NameByteBudget = FileSystemNameLimit - NameSuffixReserve;

// The longest leading part of text that fits maxBytes of UTF-8, cut between
// characters.
QString Utf8PrefixWithin(const QString &text, int maxBytes);

// The name within maxBytes of the code page, shortened where it carries least: a
// page or patent name "<title>-<NUMBER>[-<NNN>]" keeps its "-EP1539777" and
// "-001" parts whole and loses the end of its title; any other name keeps
// its last 40 bytes and loses what stands before them. No space is left
// before the kept end or at the end of the name. A name that fits is
// returned as it is.
// "<300 x a>-EP1539777-001" at 229 -> "<213 x a>-EP1539777-001".
QString ShortenedName(const QString &name, int maxBytes, const QByteArray &codePage = QByteArrayLiteral("UTF-8"));

// Cleans text for use as one file or folder name: forbidden characters,
// control characters (line breaks, tabs, NUL, ESC) and the bidirectional
// controls (U+202E and its kin, which reorder what is shown) removed, leading and trailing dots dropped, length limited to
// 400 bytes of the legacy code page and to NameByteBudget (shortened as
// ShortenedName does). Cleaning a cleaned name changes nothing. May return an
// empty text.
QString SafeFileName(const QString &text);

// Cleans one component of a folder path as SafeFileName does, except that
// leading dots stay: here a leading dot makes a hidden folder
// (".local", ".hidden"). Dots alone (".", "..", "...") clean to nothing.
// ".ops." -> ".ops", "a:b" -> "ab", ".." -> "".
QString SafeFolderName(const QString &text);

// Where the folder part of a path ends: its last separator, or -1.
qsizetype LastSeparatorIndex(const QString &path);
