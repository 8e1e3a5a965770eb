#pragma once

#include <qpdf/Pipeline.hh>

#include <string>
#include <vector>

// A file written whole or not at all, for the helper programs' outputs.
// It is made under a fresh name of its own (O_CREAT | O_EXCL | O_NOFOLLOW:
// whatever is planted at that name, a link included, is never written
// through); every write, the flush to the disk and the close are checked,
// and only then is it renamed onto its final name, replacing what is there.
// A full disk (ENOSPC, EDQUOT, or EFBIG under a file-size limit) is said as
// such. Until commit() succeeded, the destructor removes the partial file.
class WholeFile final
{
public:
    // The partial file is partialPrefix followed by a random number, so it
    // lies beside target, on the same file system.
    WholeFile(std::string target, std::string partialPrefix);
    ~WholeFile();
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    // Makes the partial file; false, with error() saying why, when it cannot.
    bool open();
    // Where QPDFWriter writes (setOutputPipeline); a failed write is kept
    // for commit() to report.
    Pipeline &pipeline();
    // Flushes to the disk, closes and renames onto the target; false, with
    // error() saying why and the partial file gone, when any step fails.
    bool commit();
    const std::string &error() const { return m_error; }

private:
    class Output;
    void fail(int error);
    void discard();

    std::string m_target;
    std::string m_partialPrefix;
    std::string m_partial;
    std::string m_error;
    int m_fd = -1;
    Output *m_output = nullptr;
};

// "no space left on the disk for OUT.pdf" for the errors of a full disk,
// else "OUT.pdf: " and the system's reason.
std::string WriteErrorText(const std::string &path, int error);
