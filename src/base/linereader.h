#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

// Whether the path "-" names standard input.
enum class StandardInput { Refused, Allowed };

// The lines of a file the program did not write (a list, a cookies file),
// read as they come, so that memory holds a line and not the file. Only a
// regular file (a link to one is followed) is read: a FIFO, a device or a
// socket is refused at once, as it could block for ever or never end. "-"
// is standard input where the caller allows it, read as a stream. At most
// maxBytes in all and LongestLineBytes a line; beyond either the read fails
// with the bound named. Standard input is awaited together with SIGINT and
// SIGTERM (TerminationSignals), so that such a signal ends a read nothing
// feeds.
class LineReader final
{
public:
    static constexpr qint64 LongestLineBytes = 1024 * 1024;

    LineReader();
    ~LineReader();
    Q_DISABLE_COPY_MOVE(LineReader)

    // False with problem() when the path cannot be read: the system's text,
    // the file not regular (NotRegularFileText) or over maxBytes
    // (FileTooLargeText). Opening never waits.
    bool open(const QString &path, qint64 maxBytes, StandardInput standardInput = StandardInput::Refused);

    enum class Step { Line, End, Failed, Stopped };
    // The next line without its "\n" (a "\r" before it stays); the last one
    // needs none. Failed with problem(); Stopped when a watched signal came
    // while standard input was awaited.
    Step next(QByteArray &line);
    // The number of the line last given, counted from 1.
    qint64 lineNumber() const { return m_lineNumber; }
    QString problem() const { return m_problem; }

    // "第3行过长(超过1 MB)"
    static QString LineTooLongText(qint64 lineNumber, qint64 maxBytes);

private:
    Step fail(const QString &problem);
    // More bytes into the buffer: Line when some came, End at the end.
    Step fill();

    std::unique_ptr<QFile> m_file;
    int m_descriptor = -1;
    bool m_standardInput = false;
    qint64 m_maxBytes = 0;
    qint64 m_bytesRead = 0;
    qint64 m_lineNumber = 0;
    QByteArray m_buffer;
    qsizetype m_start = 0;   // where the next line begins in m_buffer
    qsizetype m_scanned = 0; // m_buffer holds no "\n" from m_start to here
    bool m_atEnd = false;
    bool m_stopped = false;
    QString m_problem;
};
