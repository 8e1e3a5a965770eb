#pragma once

#include "base/keptfile.h"
#include "download/downloaditem.h"

#include <QByteArray>
#include <QList>

// The download list as the session file keeps it between runs, in the kept
// file's frame: the rows (Key, Name, Type, Folder, Referer, State, Size,
// Received, Percent, Selected; the target path follows from them).
namespace KeptListFile {

inline constexpr quint32 FormatVersion = 2;

using ReadStatus = KeptFile::ReadStatus;

struct ReadResult
{
    ReadStatus status = ReadStatus::Damaged;
    quint32 version = 0;
    QList<DownloadItem> rows;
};

QByteArray encode(const QList<DownloadItem> &rows);
ReadResult decode(const QByteArray &bytes);

// A row saved while it was downloading comes back waiting, its columns
// emptied as for a new attempt.
DownloadItem restoredRow(DownloadItem row);

}
