#pragma once

#include "base/runtimesettings.h"

#include <QString>

class DownloadList;

// "[" + n with at least three digits + "]": [001], [042], [1000], [-005].
QString CounterSuffix(qint64 n);

// 确定是需要下载: does the row still need downloading under the policy? False
// only when its target file exists and the policy is skip; the row is then
// finished as skipped (Done, Size and Received = the file's length in bytes,
// Percent "已存在，跳过"). False also for a position out of range.
bool 确定是需要下载(DownloadList &list, int row, DuplicatePolicy policy);

struct SaveTarget
{
    QString path; // the file to write
    QString name; // the row's new Name
};

// 重命名保存路径: the path to write a row's file to. With overwrite, or when
// nothing is in the way, the plain target path and the unchanged Name.
// Otherwise a counter in square brackets is counted up from the one the Name
// already carries (or from none) until the path is free; other square
// brackets in the Name become "『" and "』". An empty Type gives paths without
// a trailing dot.
SaveTarget 重命名保存路径(const QString &folder, const QString &name, const QString &type, DuplicatePolicy policy);
