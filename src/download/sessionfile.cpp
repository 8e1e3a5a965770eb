#include "download/sessionfile.h"

#include <QDataStream>
#include <QIODevice>

namespace SessionFile {
namespace {
constexpr quint32 Magic = 0x50444C53; // "PDLS"
constexpr int HeaderBytes = 4 + 4 + 4 + 4; // magic, version, row count, checksum

void writeRow(QDataStream &out, const DownloadItem &row)
{
    out << row.key << row.name << row.type << row.folder << row.referer << qint32(row.state) << row.size
        << row.received << row.percent << row.selected;
}

bool readRow(QDataStream &in, DownloadItem &row)
{
    qint32 state = 0;
    in >> row.key >> row.name >> row.type >> row.folder >> row.referer >> state >> row.size >> row.received
        >> row.percent >> row.selected;
    if (in.status() != QDataStream::Ok || state < 1 || state > 4)
        return false;
    row.state = DownloadState(state);
    return true;
}

quint32 checksum(const QByteArray &rows)
{
    // Adler-32: cheap enough for 100,000 rows, and a cut or altered file fails it.
    // The sums are reduced once per block of 5552 bytes, the most that
    // cannot overflow 32 bits.
    constexpr quint32 Base = 65521;
    constexpr qsizetype Block = 5552;
    quint32 a = 1;
    quint32 b = 0;
    const auto *data = reinterpret_cast<const quint8 *>(rows.constData());
    for (qsizetype start = 0; start < rows.size(); start += Block) {
        const qsizetype end = qMin(rows.size(), start + Block);
        for (qsizetype i = start; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= Base;
        b %= Base;
    }
    return (b << 16) | a;
}
}

QByteArray encode(const QList<DownloadItem> &rows)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        for (const DownloadItem &row : rows)
            writeRow(out, row);
    }
    QByteArray bytes;
    bytes.reserve(HeaderBytes + body.size());
    QDataStream header(&bytes, QIODevice::WriteOnly);
    header << Magic << FormatVersion << quint32(rows.size()) << checksum(body);
    bytes.append(body);
    return bytes;
}

ReadResult decode(const QByteArray &bytes)
{
    ReadResult result;
    if (bytes.size() < HeaderBytes)
        return result;
    QDataStream header(bytes.left(HeaderBytes));
    quint32 magic = 0;
    quint32 count = 0;
    quint32 sum = 0;
    header >> magic >> result.version >> count >> sum;
    if (magic != Magic)
        return result;
    if (result.version > FormatVersion) {
        result.status = ReadStatus::NewerVersion;
        return result;
    }
    const QByteArray body = bytes.mid(HeaderBytes);
    if (result.version != FormatVersion || checksum(body) != sum)
        return result;
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    QList<DownloadItem> rows;
    rows.reserve(qsizetype(qMin<quint32>(count, 10'000'000)));
    for (quint32 i = 0; i < count; ++i) {
        DownloadItem row;
        if (!readRow(in, row))
            return result;
        rows.append(row);
    }
    if (!in.atEnd())
        return result;
    result.rows = std::move(rows);
    result.status = ReadStatus::Ok;
    return result;
}

DownloadItem restoredRow(DownloadItem row)
{
    if (row.state == DownloadState::Downloading) {
        row.state = DownloadState::Waiting;
        row.size.clear();
        row.received.clear();
        row.percent.clear();
    }
    return row;
}

}
