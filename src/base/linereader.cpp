/*
 * Reads lines from a bounded regular file or from standard input through one growing byte buffer.
 * open() checks the source and the total bound. next() then searches the buffer for a newline,
 * starting at m_scanned, and hands out the bytes from m_start up to it; it calls fill() only when
 * no whole line is held. fill() first drops the bytes already handed out, so the buffer holds at
 * most the unfinished line plus one 64 KiB piece, and it counts every byte read against
 * m_maxBytes. Each failure goes through fail(), which records the message and empties the buffer,
 * so every later next() returns Failed without reading.
 */
#include "base/linereader.h"

#include "base/regularfile.h"
#include "base/showntext.h"
#include "base/terminationsignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// The size of each read: the buffer grows by this much per fill(), so a line of LongestLineBytes
// takes about 16 reads.
constexpr qsizetype PieceBytes = 64 * 1024;
}

LineReader::LineReader() = default;

LineReader::~LineReader()
{
#ifdef Q_OS_UNIX
    // Standard input's descriptor belongs to the process and stays open; only a descriptor that
    // open() obtained is closed.
    if (m_descriptor >= 0 && !m_standardInput)
        ::close(m_descriptor);
#endif
}

QString LineReader::LineTooLongText(qint64 lineNumber, qint64 maxBytes)
{
    return QCoreApplication::translate("LineReader", "第%1行过长(超过%2)").arg(lineNumber).arg(BoundSizeText(maxBytes));
}

LineReader::Step LineReader::fail(const QString &problem)
{
    m_problem = problem;
    m_atEnd = true;
    m_buffer.clear();
    m_start = m_scanned = 0;
    return Step::Failed;
}

bool LineReader::open(const QString &path, qint64 maxBytes, StandardInput standardInput)
{
    m_maxBytes = maxBytes;
    // Only the exact path "-" together with Allowed means standard input; with Refused, "-" is
    // opened as a file of that name.
    m_standardInput = standardInput == StandardInput::Allowed && path == QLatin1String("-");
#ifdef Q_OS_UNIX
    if (m_standardInput) {
        // Standard input is checked neither for being regular nor for its size; its total is held
        // to the bound only as bytes arrive in fill().
        m_descriptor = STDIN_FILENO;
        return true;
    }
    // Opened without waiting (a FIFO would block here), then judged by what
    // was opened, so that nothing can be swapped in between.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat facts
    { };
    if (::fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(descriptor);
        fail(ShownText("RegularFile", NotRegularFileText));
        return false;
    }
    m_descriptor = descriptor;
    // The descriptor is stored before this check, so on a too-large file the destructor still
    // closes it.
    if (facts.st_size > maxBytes) {
        fail(FileTooLargeText(maxBytes));
        return false;
    }
#else
    m_file = std::make_unique<QFile>();
    if (m_standardInput) {
        if (!m_file->open(stdin, QIODevice::ReadOnly)) {
            fail(m_file->errorString());
            return false;
        }
        return true;
    }
    m_file->setFileName(path);
    if (!QFileInfo(path).isFile()) {
        fail(ShownText("RegularFile", NotRegularFileText));
        return false;
    }
    if (!m_file->open(QIODevice::ReadOnly)) {
        fail(m_file->errorString());
        return false;
    }
    if (m_file->size() > maxBytes) {
        fail(FileTooLargeText(maxBytes));
        return false;
    }
#endif
    return true;
}

LineReader::Step LineReader::fill()
{
    // What was given already goes, so the buffer holds one line at most.
    m_buffer.remove(0, m_start);
    // m_scanned keeps its distance from m_start. With m_start 100 and m_scanned 150, removing 100
    // bytes leaves 0 and 50, so those 50 bytes are not searched again.
    m_scanned -= m_start;
    m_start = 0;
    const qsizetype held = m_buffer.size();
    // The buffer is grown first and read into at its tail; it is cut back to what actually arrived
    // further down.
    m_buffer.resize(held + PieceBytes);
    qint64 got = -1;
#ifdef Q_OS_UNIX
    for (;;) {
        // For standard input the wait happens here rather than inside read(), so that SIGINT or
        // SIGTERM can end it. The buffer returns to its held size, and m_stopped makes every later
        // next() return Stopped.
        if (m_standardInput && !TerminationSignals::instance().waitForReadable(m_descriptor)) {
            m_buffer.resize(held);
            m_stopped = true;
            return Step::Stopped;
        }
        got = ::read(m_descriptor, m_buffer.data() + held, PieceBytes);
        // EINTR and EAGAIN repeat the read, and for standard input the wait comes first again. Any
        // other error leaves got at -1.
        if (got >= 0 || (errno != EINTR && errno != EAGAIN))
            break;
    }
    // errno is turned into text at once, before later calls can change it.
    const QString readError = got < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QString();
#else
    got = m_file->read(m_buffer.data() + held, PieceBytes);
    const QString readError = got < 0 ? m_file->errorString() : QString();
#endif
    // A got of -1 counts as 0 here, so on an error the buffer returns exactly to the bytes it
    // held.
    m_buffer.resize(held + qMax<qint64>(got, 0));
    if (got < 0)
        return fail(readError);
    if (got == 0) {
        m_atEnd = true;
        return Step::End;
    }
    m_bytesRead += got;
    // A file that grows while it is read is held to the bound all the same.
    if (m_bytesRead > m_maxBytes)
        return fail(FileTooLargeText(m_maxBytes));
    return Step::Line;
}

LineReader::Step LineReader::next(QByteArray &line)
{
    if (!m_problem.isEmpty())
        return Step::Failed;
    if (m_stopped)
        return Step::Stopped;
    for (;;) {
        // The search starts at m_scanned, not at m_start, so the bytes already found free of "\n"
        // are not searched again after each fill.
        const qsizetype end = m_buffer.indexOf('\n', m_scanned);
        // At the end of input, bytes left after the last "\n" form a final line that has no "\n".
        // An empty remainder gives End instead of an empty line.
        if (end >= 0 || (m_atEnd && m_start < m_buffer.size())) {
            const qsizetype stop = end >= 0 ? end : m_buffer.size();
            ++m_lineNumber;
            // The length leaves out the "\n", so a line of exactly LongestLineBytes bytes is still
            // accepted.
            if (stop - m_start > LongestLineBytes)
                return fail(LineTooLongText(m_lineNumber, LongestLineBytes));
            line = m_buffer.mid(m_start, stop - m_start);
            // For a final line without "\n", both positions move to the buffer's end, so the next
            // call finds nothing and returns End.
            m_start = m_scanned = end >= 0 ? end + 1 : m_buffer.size();
            return Step::Line;
        }
        m_scanned = m_buffer.size();
        // A partial line that is already over the bound fails before more is read. It is named by
        // the number it would have had, m_lineNumber + 1.
        if (m_scanned - m_start > LongestLineBytes)
            return fail(LineTooLongText(m_lineNumber + 1, LongestLineBytes));
        if (m_atEnd)
            return Step::End;
        // Line from fill() only means that more bytes came, and the loop searches again. End sets
        // m_atEnd, so the next pass hands out the remainder or returns End.
        const Step filled = fill();
        if (filled == Step::Failed || filled == Step::Stopped)
            return filled;
    }
}
