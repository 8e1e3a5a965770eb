#pragma once

#include <QByteArray>
#include <QString>

// The frame of a file the program keeps between runs (a list's session
// file): a magic word, a format version, a count of records, a checksum over
// the records and the records, so a cut or damaged file is told from a good
// one. Texts inside are their UTF-8 length (4 bytes, big-endian) and bytes.
namespace KeptFile {

enum class ReadStatus {
    Ok,
    Damaged,      // not this kind of file, cut short, or its checksum fails
    NewerVersion, // written by a newer program: refused, never overwritten
};

struct Frame
{
    ReadStatus status = ReadStatus::Damaged;
    quint32 version = 0;
    quint32 count = 0;
    QByteArray body;
};

QByteArray frame(quint32 magic, quint32 version, quint32 count, const QByteArray &body);
// Ok only for `magic` at exactly `version` with an intact body.
Frame unframe(const QByteArray &bytes, quint32 magic, quint32 version);
// The same for any version from `oldest` to `version`; the frame says which.
Frame unframe(const QByteArray &bytes, quint32 magic, quint32 oldest, quint32 version);

// How many records to make room for: the frame's count, but no more than
// its body can hold at leastRecordBytes each, so a damaged count never
// asks for gigabytes.
qsizetype RecordsToReserve(const Frame &frame, qsizetype leastRecordBytes);

void putText(QByteArray &out, const QString &text);

// Reads texts and bytes off a body; every read is false past its end.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_data(bytes.constData())
        , m_size(bytes.size())
    {
    }
    bool atEnd() const { return m_at == m_size; }
    bool text(QString &text);
    bool byte(int &value);

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_at = 0;
};

}
