#pragma once

#include "download/downloaditem.h"

#include <QByteArray>
#include <QList>

// The download list as the session file keeps it between runs: a magic
// word, a format version, the rows (Key, Name, Type, Folder, Referer,
// State, Size, Received, Percent, Selected; the target path follows from
// them) and a checksum over the rows, so a cut or damaged file is told
// from a good one.
namespace SessionFile {

inline constexpr quint32 FormatVersion = 1;

enum class ReadStatus {
    Ok,
    Damaged,      // not a session file, cut short, or its checksum fails
    NewerVersion, // written by a newer program: refused, never overwritten
};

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
