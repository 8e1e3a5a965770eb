// patentdl-merge's command line: the input is the arguments, each ended by a
// NUL byte (the last one needs none).
#include "mergetool/mergeargs.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> args;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    MergeArguments parsed;
    if (ParseMergeArguments(args, parsed) && parsed.inputs.empty())
        __builtin_trap(); // a join needs at least one input
    return 0;
}
