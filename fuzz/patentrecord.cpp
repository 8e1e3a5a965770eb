// The patent's record beside its pages (<prefix>.json).
#include "record/patentrecordfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Passed to the decoder, which may fill it; this target never reads it.
    QString problem;
    // A record is encoded only when it decodes, so the encoder sees every shape the decoder
    // accepts.
    if (const auto record = DecodePatentRecord(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                               &problem))
        (void)EncodePatentRecord(*record);
    return 0;
}
