#pragma once

#include <QString>
#include <QStringList>

#include <optional>

inline constexpr int ComboListLimit = 100;

// Reads a combo-box list file (legacy code page, one item a line): lines
// trimmed, blanks skipped, case-insensitive duplicates dropped, at most 100
// lines counted. nullopt when there is no such file.
std::optional<QStringList> ReadComboList(const QString &path);
// Writes one item a line, CR LF; an empty list is one empty line. Written
// atomically; a link at the path is replaced, never written through.
bool WriteComboList(const QStringList &items, const QString &path);
