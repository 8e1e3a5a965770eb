// The download list file (download --list, the window's import).
#include "download/listfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const DownloadItem &row : ParseDownloadListText(text, QStringLiteral("/dl/")))
        (void)TargetPath(row);
    return 0;
}
