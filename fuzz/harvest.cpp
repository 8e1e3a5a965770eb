// The harvest rules on a result page, as the page's script hands it over.
#include "browser/documentsnapshot.h"
#include "search/harvestrules.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const DocumentSnapshot snapshot = ParseDocumentSnapshot(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    (void)HarvestRecords(snapshot);
    (void)FindNextLink(snapshot);
    return 0;
}
