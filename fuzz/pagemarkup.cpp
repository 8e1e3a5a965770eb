// The analysis rules on a document page's markup.
#include "search/analysisrules.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)IsRejectionPage(html);
    (void)PageCountFromMarkup(html);
    (void)NamePrefix(html.left(300), CompactNumber(html.left(80)));
    return 0;
}
