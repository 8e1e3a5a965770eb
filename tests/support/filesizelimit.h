#pragma once

#include <QProcess>

#include <csignal>
#include <sys/resource.h>

// The child, and what it starts, may write no file past `bytes`, as on a
// nearly full disk: writes past it fail with EFBIG instead of ending the
// process (SIGXFSZ ignored, which stays so across exec). Call before start().
inline void LimitFileSize(QProcess &process, qint64 bytes)
{
    const rlim_t limit = rlim_t(bytes);
    process.setChildProcessModifier([limit] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
    });
}
