/*
 * Turns the download list into the session file's bytes and back. encode writes every row through
 * writeRow into a body, then puts a header in front: magic, format version, row count and an
 * Adler-32 checksum of the body. decode checks the header fields in that order, then reads exactly
 * that many rows through Reader, which checks every length against the bytes left before reading,
 * and refuses any bytes left over. restoredRow turns a row that was saved while downloading back
 * into a waiting one.
 */
#include "download/sessionfile.h"

#include <QDataStream>
#include <QStringEncoder>
#include <QIODevice>

namespace SessionFile {
namespace {
constexpr quint32 Magic = 0x50444C53; // "PDLS"
constexpr int HeaderBytes = 4 + 4 + 4 + 4; // magic, version, row count, checksum

// Each text is its UTF-8 length (4 bytes, big-endian) and its bytes; the
// state and the selection are one byte each.
void putText(QByteArray &out, const QString &text)
{
    // Encoded straight into the buffer: no text of its own per field.
    const qsizetype start = out.size();
    // UTF-8 needs at most three bytes per UTF-16 unit, so the buffer is first grown to the worst
    // case and then cut to what was written; the four length bytes are filled last because only
    // then is the length known.
    out.resize(start + 4 + text.size() * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char *end = encoder.appendToBuffer(out.data() + start + 4, text);
    const qsizetype length = end - (out.data() + start + 4);
    out.resize(start + 4 + length);
    const quint32 n = quint32(length);
    char *at = out.data() + start;
    // Most significant byte first: a text of 300 bytes gets the prefix 00 00 01 2C.
    at[0] = char(n >> 24);
    at[1] = char(n >> 16);
    at[2] = char(n >> 8);
    at[3] = char(n);
}

void writeRow(QByteArray &out, const DownloadItem &row)
{
    // The file has no field tags, so this order must match readRow's list exactly; if the two
    // differ, rows read back get their columns swapped.
    for (const QString *text : {&row.key, &row.name, &row.type, &row.folder, &row.referer, &row.size, &row.received,
                                &row.percent})
        putText(out, *text);
    // One byte for the state; readRow accepts only 1 to 4.
    out.append(char(int(row.state)));
    out.append(char(row.selected ? 1 : 0));
}

class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}
    bool atEnd() const { return m_at == m_size; }
    bool text(QString &text)
    {
        // Each failed check ends the read with false instead of reading past the body: fewer than
        // four bytes left for the length, or a length longer than what is left.
        if (m_size - m_at < 4)
            return false;
        const auto *p = reinterpret_cast<const quint8 *>(m_data + m_at);
        const quint32 n = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
        m_at += 4;
        // Compared in 64 bits so a length near 2^32 cannot wrap; with 10 bytes left and n = 20 the
        // read fails.
        if (qint64(n) > m_size - m_at)
            return false;
        text = QString::fromUtf8(m_data + m_at, qsizetype(n));
        m_at += n;
        return true;
    }
    bool byte(int &value)
    {
        if (m_at >= m_size)
            return false;
        value = quint8(m_data[m_at++]);
        return true;
    }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_at = 0;
};

bool readRow(Reader &in, DownloadItem &row)
{
    for (QString *text : {&row.key, &row.name, &row.type, &row.folder, &row.referer, &row.size, &row.received,
                          &row.percent}) {
        if (!in.text(*text))
            return false;
    }
    int state = 0;
    int selected = 0;
    // A state outside 1 to 4 or a selection byte above 1 fails the row, and with it the whole
    // decode.
    if (!in.byte(state) || !in.byte(selected) || state < 1 || state > 4 || selected > 1)
        return false;
    row.state = DownloadState(state);
    row.selected = selected == 1;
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
    // An empty body never enters the loop and gives 1, since a starts at 1 and b at 0.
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
    body.reserve(rows.size() * 256);
    for (const DownloadItem &row : rows)
        writeRow(body, row);
    QByteArray bytes;
    bytes.reserve(HeaderBytes + body.size());
    QDataStream header(&bytes, QIODevice::WriteOnly);
    // QDataStream writes the four quint32 fields big-endian by default, which makes up the 16
    // HeaderBytes that decode reads back.
    header << Magic << FormatVersion << quint32(rows.size()) << checksum(body);
    bytes.append(body);
    return bytes;
}

ReadResult decode(const QByteArray &bytes)
{
    ReadResult result;
    // A short file, a wrong magic word, an older version or a failed checksum all return with the
    // default status, Damaged.
    if (bytes.size() < HeaderBytes)
        return result;
    QDataStream header(bytes.left(HeaderBytes));
    quint32 magic = 0;
    quint32 count = 0;
    quint32 sum = 0;
    header >> magic >> result.version >> count >> sum;
    if (magic != Magic)
        return result;
    // A newer version is reported before the checksum is checked, since its body layout may
    // differ.
    if (result.version > FormatVersion) {
        result.status = ReadStatus::NewerVersion;
        return result;
    }
    const QByteArray body = bytes.mid(HeaderBytes);
    if (result.version != FormatVersion || checksum(body) != sum)
        return result;
    Reader in(body);
    QList<DownloadItem> rows;
    // The capacity is capped so that a huge count in the header cannot force a huge allocation
    // before any row has been read.
    rows.reserve(qsizetype(qMin<quint32>(count, 10'000'000)));
    for (quint32 i = 0; i < count; ++i) {
        DownloadItem row;
        if (!readRow(in, row))
            return result;
        rows.append(row);
    }
    // Bytes left after count rows mean the count and the body disagree, so the file counts as
    // damaged.
    if (!in.atEnd())
        return result;
    result.rows = std::move(rows);
    result.status = ReadStatus::Ok;
    return result;
}

DownloadItem restoredRow(DownloadItem row)
{
    // Only a row saved as downloading changes; every other row comes back as it was saved.
    if (row.state == DownloadState::Downloading) {
        row.state = DownloadState::Waiting;
        row.size.clear();
        row.received.clear();
        row.percent.clear();
    }
    return row;
}

}
