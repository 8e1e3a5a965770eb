// patentdl-merge [--title TEXT] [--info FILE] IN1.pdf ... INn.pdf OUT.pdf
//
// Joins the pages of the input PDFs, in argument order, into OUT.pdf. OUT.pdf
// is written exactly when the join succeeded. --title sets the joined
// document's title (UTF-8); --info FILE gives its information and outline
// (see joininfo.h), its title before --title's. Both are only recognised
// before the first input, so every command line without them means what it
// always did. Exit status 0 on success, 1 when the join failed, 2 on a wrong
// command line.
#include "joinpdf.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    int first = 1;
    std::string title;
    std::string infoFile;
    bool usable = true;
    // Each option once, each with its value.
    while (usable && first < argc && (std::strcmp(argv[first], "--title") == 0 || std::strcmp(argv[first], "--info") == 0)) {
        std::string &value = std::strcmp(argv[first], "--title") == 0 ? title : infoFile;
        usable = first + 1 < argc && value.empty();
        if (usable)
            value = argv[first + 1];
        first += 2;
    }
    if (!usable || argc - first < 2) {
        std::fputs("usage: patentdl-merge [--title TEXT] [--info FILE] IN1.pdf [IN2.pdf ...] OUT.pdf\n", stderr);
        return 2;
    }
    JoinInfo info;
    if (!infoFile.empty()) {
        std::string error;
        if (!ReadJoinInfo(infoFile, info, error)) {
            std::fprintf(stderr, "patentdl-merge: %s\n", error.c_str());
            return 1;
        }
    }
    if (info.title.empty())
        info.title = title;
    std::vector<std::string> inputs(argv + first, argv + argc - 1);
    const JoinResult result = JoinPdfFiles(inputs, argv[argc - 1], info);
    if (!result.ok) {
        std::fprintf(stderr, "patentdl-merge: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
