/*
 * Writes a file under a temporary name beside its target and moves it onto the target only after
 * every write, the fsync and the close succeeded. open() creates the partial file and the Output
 * pipeline. QPDFWriter pushes bytes through pipeline(), which buffers them and writes them to
 * m_fd, and commit() then syncs, closes and renames. A failure at any step goes through fail(),
 * which keeps the first error text and discards the partial file, so a negative m_fd marks a file
 * that takes no more writes. The destructor removes whatever commit() did not rename.
 */
#include "wholefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

std::string WriteErrorText(const std::string &path, int error)
{
    // The three errors of a full disk or of a size limit get one wording, so the user reads of
    // space rather than of a system code.
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return "no space left on the disk for " + path;
    return path + ": " + std::strerror(error);
}

// QPDFWriter's small writes gathered into large ones, each checked. Nothing
// is thrown (qpdf finishes its pipelines where no exception may pass): the
// first failure is kept, the rest goes nowhere, and commit() then fails.
class WholeFile::Output final : public Pipeline
{
public:
    Output(WholeFile &file)
        : Pipeline("whole file", nullptr)
        , m_file(file)
    {
        m_buffer.reserve(BufferSize);
    }

    void write(unsigned char const *data, size_t length) override
    {
        if (m_file.m_fd < 0)
            return;
        // Before a write that would overflow the buffer, the buffer is emptied, so bytes leave in
        // the order they came: with 60000 bytes held and 10000 more arriving, the 60000 go out
        // first.
        if (m_buffer.size() + length > BufferSize)
            flush();
        // The flush may have failed, and fail() then closed the file.
        if (m_file.m_fd < 0)
            return;
        // A write of at least BufferSize goes straight out rather than through the emptied buffer.
        if (length >= BufferSize)
            writeAll(data, length);
        else
            m_buffer.insert(m_buffer.end(), data, data + length);
    }

    void finish() override
    {
        if (m_file.m_fd >= 0)
            flush();
    }

private:
    static constexpr std::size_t BufferSize = 1 << 16;

    void flush()
    {
        writeAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    void writeAll(unsigned char const *data, size_t length)
    {
        // Stops as soon as fail() has set m_fd to -1.
        while (length > 0 && m_file.m_fd >= 0) {
            const ssize_t written = ::write(m_file.m_fd, data, length);
            if (written < 0 && errno == EINTR)
                continue;
            // A write of zero bytes has no errno to explain it, so it is reported as a full disk.
            if (written <= 0) {
                m_file.fail(written < 0 ? errno : ENOSPC);
                return;
            }
            data += written;
            length -= std::size_t(written);
        }
    }

    WholeFile &m_file;
    std::vector<unsigned char> m_buffer;
};

WholeFile::WholeFile(std::string target, std::string partialPrefix)
    : m_target(std::move(target))
    , m_partialPrefix(std::move(partialPrefix))
{
}

WholeFile::~WholeFile()
{
    discard();
    delete m_output;
}

bool WholeFile::open()
{
    std::random_device random;
    // Up to 16 names are tried, and only EEXIST moves on to the next; any other error ends open()
    // at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string candidate = m_partialPrefix + std::to_string(random());
        m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_partial = candidate;
            m_output = new Output(*this);
            return true;
        }
        if (errno != EEXIST) {
            m_error = WriteErrorText(m_target, errno);
            return false;
        }
    }
    m_error = m_target + ": no room for a temporary file beside it";
    return false;
}

Pipeline &WholeFile::pipeline()
{
    return *m_output;
}

bool WholeFile::commit()
{
    if (m_fd < 0)
        return false;
    if (::fsync(m_fd) != 0) {
        fail(errno);
        return false;
    }
    // m_fd is cleared before the close, so a failed close leads discard() to unlink the file
    // without closing the descriptor a second time.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(errno);
        return false;
    }
    if (std::rename(m_partial.c_str(), m_target.c_str()) != 0) {
        fail(errno);
        return false;
    }
    // Cleared so that the destructor's discard() does not unlink the name, which now belongs to
    // the target.
    m_partial.clear();
    return true;
}

void WholeFile::fail(int error)
{
    // Only the first error is kept, so the cause is reported rather than a later consequence of
    // it.
    if (m_error.empty())
        m_error = WriteErrorText(m_target, error);
    discard();
}

void WholeFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_partial.empty()) {
        ::unlink(m_partial.c_str());
        m_partial.clear();
    }
}
