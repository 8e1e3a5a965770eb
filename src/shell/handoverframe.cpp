/*
 * Writes one JSON object as a 4-byte big-endian length plus its compact text, and rebuilds it from
 * chunks as they arrive. The reader's status leaves Incomplete once, for Complete or Refused, and
 * any later non-empty bytes turn it to Refused.
 */
#include "shell/handoverframe.h"

#include <QJsonDocument>
#include <QtEndian>

namespace HandOverFrame {

namespace {
constexpr qsizetype LengthBytes = 4;
}

QByteArray encode(const QJsonObject &message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray frame(LengthBytes, Qt::Uninitialized);
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

Reader::Status Reader::add(const QByteArray &bytes)
{
    if (m_status != Status::Incomplete)
        return m_status = bytes.isEmpty() ? m_status : Status::Refused;
    m_bytes += bytes;
    if (m_bytes.size() < LengthBytes)
        return m_status;
    const quint32 length = qFromBigEndian<quint32>(m_bytes.constData());
    if (length == 0 || length > quint32(MaxMessageBytes))
        return m_status = Status::Refused;
    // Example: a length of 10 needs 14 bytes in all; with 13 the reader waits, with 15 it refuses.
    if (m_bytes.size() < LengthBytes + qsizetype(length))
        return m_status;
    if (m_bytes.size() > LengthBytes + qsizetype(length))
        return m_status = Status::Refused;
    return m_status = finish();
}

Reader::Status Reader::finish()
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_bytes.mid(LengthBytes), &error);
    m_bytes.clear();
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Status::Refused;
    m_message = document.object();
    return Status::Complete;
}

}
