/*
 * Encodes the download list as rows inside the kept-file frame and decodes it back. encode writes,
 * for each row, eight texts, a one-byte state and the written path, then frames the body with the
 * magic, FormatVersion and the row count. decode unframes the bytes, accepting versions from
 * OldestVersion to FormatVersion, reads exactly the framed count of rows with the layout of that
 * version, and requires the body to end right after them. restoredRow is applied to rows as they
 * are restored, turning a row kept mid-download into a waiting one.
 */
#include "download/keptlistfile.h"

namespace KeptListFile {
namespace {
constexpr quint32 Magic = 0x50444C53; // "PDLS"

// decode accepts frames from this version up to FormatVersion; the frame's version then chooses
// the row layout in readRow.
constexpr quint32 OldestVersion = 1;

// The state is one byte; the written file's path follows it.
void writeRow(QByteArray &out, const DownloadItem &row)
{
    // This order of texts is the row layout, and readRow reads them in the same order, so the two
    // loops must change together.
    for (const QString *text :
         {&row.key, &row.name, &row.type, &row.folder, &row.referer, &row.size, &row.received, &row.percent})
        KeptFile::putText(out, *text);
    out.append(char(int(row.state)));
    KeptFile::putText(out, row.written);
}

bool readRow(KeptFile::Reader &in, quint32 version, DownloadItem &row)
{
    for (QString *text :
         {&row.key, &row.name, &row.type, &row.folder, &row.referer, &row.size, &row.received, &row.percent}) {
        if (!in.text(*text))
            return false;
    }
    int state = 0;
    // A state byte of 0 or above 4 makes the row, and so the whole list, damaged.
    if (!in.byte(state) || state < 1 || state > 4)
        return false;
    row.state = DownloadState(state);
    // Version 1 rows end with a selection byte of at most 1 instead of the written path, so
    // row.written stays empty for them.
    if (version == 1) {
        int selected = 0;
        return in.byte(selected) && selected <= 1;
    }
    return in.text(row.written);
}
}

QByteArray encode(const QList<DownloadItem> &rows)
{
    QByteArray body;
    // 256 bytes a row is only an allocation guess; the body grows past it as needed.
    body.reserve(rows.size() * 256);
    for (const DownloadItem &row : rows)
        writeRow(body, row);
    return KeptFile::frame(Magic, FormatVersion, quint32(rows.size()), body);
}

ReadResult decode(const QByteArray &bytes)
{
    const KeptFile::Frame frame = KeptFile::unframe(bytes, Magic, OldestVersion, FormatVersion);
    ReadResult result;
    result.version = frame.version;
    // The frame's version is kept even on failure, so a caller sees which version a refused file
    // claimed.
    if (frame.status != ReadStatus::Ok) {
        result.status = frame.status;
        return result;
    }
    KeptFile::Reader in(frame.body);
    QList<DownloadItem> rows;
    rows.reserve(KeptFile::RecordsToReserve(frame, 8 * 4 + 2)); // eight texts' lengths and two bytes at least
    for (quint32 i = 0; i < frame.count; ++i) {
        DownloadItem row;
        // A row cut short returns the result as it started: status Damaged and no rows.
        if (!readRow(in, frame.version, row))
            return result;
        rows.append(row);
    }
    // Bytes left over after the counted rows also leave the result Damaged.
    if (!in.atEnd())
        return result;
    result.rows = std::move(rows);
    result.status = ReadStatus::Ok;
    return result;
}

DownloadItem restoredRow(DownloadItem row)
{
    // Only Downloading rows change: they become Waiting with Size, Received and Percent emptied,
    // and all other texts, the written path included, are kept.
    if (row.state == DownloadState::Downloading) {
        row.state = DownloadState::Waiting;
        row.size.clear();
        row.received.clear();
        row.percent.clear();
    }
    return row;
}

}
