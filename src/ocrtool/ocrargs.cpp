/*
 * Parses the OCR tool's command line into OcrArguments. Options come first, each except --progress
 * followed by a value, up to the first argument not starting with "--". Exactly two file names
 * must follow. Language lists are split on '+' and checked name by name, and numbers are checked
 * against bounds.
 */
#include "ocrargs.h"

#include <cstdlib>
#include <string>

std::vector<std::string> OcrLanguageList(const std::string &languages)
{
    std::vector<std::string> list;
    std::string::size_type start = 0;
    // The <= lets the loop take the part after the last '+'. "eng++deu+" gives eng and deu, and an
    // empty string gives an empty list.
    while (start <= languages.size()) {
        std::string::size_type end = languages.find('+', start);
        if (end == std::string::npos)
            end = languages.size();
        if (end > start)
            list.push_back(languages.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

namespace {
bool validLanguages(const std::string &languages)
{
    const std::vector<std::string> list = OcrLanguageList(languages);
    if (list.empty())
        return false;
    for (const std::string &name : list) {
        // Names of up to 32 lower-case letters, digits and underscores pass, so chi_sim passes
        // while Eng and ../x fail.
        if (name.size() > 32)
            return false;
        for (const char c : name) {
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
                return false;
        }
    }
    return true;
}

// A whole number from least to most, written plainly.
bool number(const std::string &text, long least, long most, int &value)
{
    char *end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // "4x" fails because end stops at x. The empty text is tested on its own, since strtol leaves
    // end on its terminator.
    if (text.empty() || *end != '\0' || n < least || n > most)
        return false;
    value = int(n);
    return true;
}
}

bool ParseOcrArguments(const std::vector<std::string> &args, OcrArguments &parsed, std::string &problem)
{
    // parsed is reset so options left out keep their defaults.
    parsed = OcrArguments();
    std::size_t at = 0;
    // A lone "--" is taken as an option too, and it is reported as unknown.
    while (at < args.size() && args[at].rfind("--", 0) == 0) {
        const std::string &option = args[at];
        if (option == "--progress") {
            parsed.progress = true;
            ++at;
            continue;
        }
        if (option != "--languages" && option != "--tessdata" && option != "--threads" && option != "--memory") {
            problem = "unknown option " + option;
            return false;
        }
        if (at + 1 >= args.size()) {
            problem = option + " needs a value";
            return false;
        }
        const std::string &value = args[at + 1];
        if (option == "--languages") {
            if (!validLanguages(value)) {
                problem = "--languages takes names such as eng+deu, not " + value;
                return false;
            }
            parsed.languages = value;
        } else if (option == "--tessdata") {
            parsed.tessdata = value;
        } else if (option == "--threads") {
            if (!number(value, 1, 64, parsed.threads)) {
                problem = "--threads takes a number from 1 to 64, not " + value;
                return false;
            }
        } else if (!number(value, MinOcrMemoryMiB, MaxOcrMemoryMiB, parsed.memoryMiB)) {
            problem = "--memory takes a number of MiB from " + std::to_string(MinOcrMemoryMiB) + " to "
                + std::to_string(MaxOcrMemoryMiB) + ", not " + value;
            return false;
        }
        at += 2;
    }
    // One file name alone, or three, is refused.
    if (args.size() - at != 2) {
        problem = "an input and an output PDF are needed";
        return false;
    }
    parsed.input = args[at];
    parsed.output = args[at + 1];
    return true;
}
