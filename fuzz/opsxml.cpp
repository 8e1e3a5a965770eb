// The OPS answers: a search page with its records, an images inquiry, the
// full-text inquiry, claims and description.
#include "search/opsbiblio.h"
#include "search/opsfulltext.h"
#include "search/opsimages.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)ParseOpsSearchPage(xml, QStringLiteral("https://ops.epo.org/3.2"));
    (void)ParseOpsFullDocument(xml);
    (void)ParseOpsFullTextInquiry(xml);
    (void)ParseOpsClaims(xml);
    (void)ParseOpsDescription(xml);
    return 0;
}
