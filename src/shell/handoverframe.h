#pragma once

#include <QByteArray>
#include <QJsonObject>

// One message over the hand-over socket: its length (4 bytes, big-endian)
// and that many bytes of a JSON object. Each side sends one message and
// reads one; a reader takes no more than MaxMessageBytes from anyone, so a
// peer that sends a large length or endless bytes is cut off.
namespace HandOverFrame {

inline constexpr qsizetype MaxMessageBytes = 64 * 1024;

QByteArray encode(const QJsonObject &message);

// Collects the bytes of one message as they arrive.
class Reader
{
public:
    enum class Status {
        Incomplete, // more bytes are needed
        Complete,   // message() is the object
        Refused,    // a length of 0 or over the limit, bytes after the message, or no JSON object
    };

    Status add(const QByteArray &bytes);
    Status status() const { return m_status; }
    QJsonObject message() const { return m_message; }

private:
    Status finish();

    QByteArray m_bytes;
    Status m_status = Status::Incomplete;
    QJsonObject m_message;
};

}
