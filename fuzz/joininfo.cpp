// patentdl-merge --info: the joined file's information and outline.
#include "mergetool/joininfo.h"

#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
    JoinInfo info;
    ParseJoinInfo(text, info);
    return 0;
}
