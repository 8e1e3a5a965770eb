// A response's raw headers and its Content-Disposition.
#include "download/contentdisposition.h"
#include "download/responseheaders.h"

#include <cstdint>

// The outer function is called twice: on the inner call's result, and on the raw headers directly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Latin-1 turns each byte into one character, so any input becomes a header text of the same
    // length.
    const QString headers = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)ReadResponseFacts(headers);
    (void)从下载头信息ContentDisposition获取文件名(从网络文件Header获取ContentDisposition(headers));
    (void)从下载头信息ContentDisposition获取文件名(headers);
    return 0;
}
