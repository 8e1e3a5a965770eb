#pragma once

#include <QString>

class DownloadList;
struct SniffStats;

struct SplitName
{
    QString base;
    QString extension; // empty when the name has none
};

// SplitFileName: base name and extension of the last path component; an
// "extension" longer than six characters is part of the base. Both trimmed.
SplitName SplitFileName(const QString &path);

// CorrectFileType: sniffs the row's file and, when its content says another
// type than the row's Type (case ignored), renames it to that type under a
// free name and updates the row's Type and Name. True when it did; false,
// with file and row left alone, when there is no file, nothing to correct, or
// the rename fails.
bool CorrectFileType(DownloadList &list, int row, SniffStats *stats = nullptr);
