/*
 * Frames and unframes the records of kept files and writes and reads their length-prefixed texts.
 * frame writes the 16-byte header through QDataStream, big-endian by default, and appends the
 * body; unframe reads the same four words back and checks magic, version range and checksum before
 * handing out the body, which a Reader then walks field by field.
 */
#include "base/keptfile.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringEncoder>

namespace KeptFile {
namespace {
constexpr int HeaderBytes = 4 + 4 + 4 + 4; // magic, version, count, checksum

quint32 checksum(const QByteArray &body)
{
    // Adler-32: cheap enough for 100,000 rows, and a cut or altered file fails it.
    // The sums are reduced once per block of 5552 bytes, the most that
    // cannot overflow 32 bits.
    constexpr quint32 Base = 65521;
    constexpr qsizetype Block = 5552;
    quint32 a = 1;
    quint32 b = 0;
    const auto *data = reinterpret_cast<const quint8 *>(body.constData());
    for (qsizetype start = 0; start < body.size(); start += Block) {
        const qsizetype end = qMin(body.size(), start + Block);
        for (qsizetype i = start; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= Base;
        b %= Base;
    }
    // The high half is the running sum of sums, the low half the byte sum; an empty body gives 1.
    return (b << 16) | a;
}
}

QByteArray frame(quint32 magic, quint32 version, quint32 count, const QByteArray &body)
{
    QByteArray bytes;
    bytes.reserve(HeaderBytes + body.size());
    QDataStream header(&bytes, QIODevice::WriteOnly);
    header << magic << version << count << checksum(body);
    bytes.append(body);
    return bytes;
}

Frame unframe(const QByteArray &bytes, quint32 magic, quint32 version)
{
    return unframe(bytes, magic, version, version);
}

Frame unframe(const QByteArray &bytes, quint32 magic, quint32 oldest, quint32 version)
{
    Frame result;
    if (bytes.size() < HeaderBytes)
        return result;
    QDataStream header(bytes.left(HeaderBytes));
    quint32 found = 0;
    quint32 sum = 0;
    // Version and count are filled in even when the frame is refused further on.
    header >> found >> result.version >> result.count >> sum;
    if (found != magic)
        return result;
    // A newer version is refused before the checksum is computed, and its body is never handed
    // out.
    if (result.version > version) {
        result.status = ReadStatus::NewerVersion;
        return result;
    }
    result.body = bytes.mid(HeaderBytes);
    if (result.version < oldest || checksum(result.body) != sum) {
        result.body.clear();
        return result;
    }
    result.status = ReadStatus::Ok;
    return result;
}

qsizetype RecordsToReserve(const Frame &frame, qsizetype leastRecordBytes)
{
    return qMin(qsizetype(frame.count), frame.body.size() / qMax<qsizetype>(1, leastRecordBytes));
}

void putText(QByteArray &out, const QString &text)
{
    // Encoded straight into the buffer: no text of its own per field.
    const qsizetype start = out.size();
    // Each UTF-16 unit takes at most three UTF-8 bytes, so this room always suffices; the buffer
    // is then shrunk to what was written.
    out.resize(start + 4 + text.size() * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char *end = encoder.appendToBuffer(out.data() + start + 4, text);
    const qsizetype length = end - (out.data() + start + 4);
    out.resize(start + 4 + length);
    const quint32 n = quint32(length);
    char *at = out.data() + start;
    // The four length bytes go in front by hand, most significant first, as Reader::text reads
    // them.
    at[0] = char(n >> 24);
    at[1] = char(n >> 16);
    at[2] = char(n >> 8);
    at[3] = char(n);
}

bool Reader::text(QString &text)
{
    if (m_size - m_at < 4)
        return false;
    const auto *p = reinterpret_cast<const quint8 *>(m_data + m_at);
    const quint32 n = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    m_at += 4;
    // A length beyond the bytes left fails the read; the four length bytes stay consumed.
    if (qint64(n) > m_size - m_at)
        return false;
    text = QString::fromUtf8(m_data + m_at, qsizetype(n));
    m_at += n;
    return true;
}

bool Reader::byte(int &value)
{
    if (m_at >= m_size)
        return false;
    value = quint8(m_data[m_at++]);
    return true;
}

}
