// The OPS token answer.
#include "search/opsclient.h"

#include <cstdint>

// Hands the raw bytes, unchanged, to the token answer parser and drops the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)ParseTokenAnswer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
