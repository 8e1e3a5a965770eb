// The search window's kept patent list.
#include "search/patentlistsession.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<PatentRecord> rows;
    PatentListSession::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), rows);
    return 0;
}
