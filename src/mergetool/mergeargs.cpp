/*
 * Consumes leading --title and --info pairs, then needs at least one input and an output, the last
 * argument.
 */
#include "mergeargs.h"

bool ParseMergeArguments(const std::vector<std::string> &args, MergeArguments &parsed)
{
    parsed = MergeArguments();
    std::size_t first = 0;
    while (first < args.size() && (args[first] == "--title" || args[first] == "--info")) {
        std::string &value = args[first] == "--title" ? parsed.title : parsed.infoFile;
        // An option given twice is refused because its value is already set.
        if (first + 1 >= args.size() || !value.empty())
            return false;
        value = args[first + 1];
        first += 2;
    }
    // For example, "--title T a.pdf" leaves first at 2 with a size of 3, which is fewer than the 4
    // needed, so the line is refused.
    if (args.size() < first + 2)
        return false;
    parsed.inputs.assign(args.begin() + std::ptrdiff_t(first), args.end() - 1);
    parsed.output = args.back();
    return true;
}
