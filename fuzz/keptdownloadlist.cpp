// The download list's kept file, frame and rows, as a crash may leave it.
#include "download/keptlistfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const KeptListFile::ReadResult read = KeptListFile::decode(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const DownloadItem &row : read.rows)
        (void)KeptListFile::restoredRow(row);
    return 0;
}
