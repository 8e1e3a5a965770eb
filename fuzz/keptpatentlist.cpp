// The search window's kept patent list.
#include "search/keptpatentlist.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<PatentRecord> rows;
    KeptPatentList::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), rows);
    return 0;
}
