// patentdl-merge [--title TEXT] IN1.pdf ... INn.pdf OUT.pdf
//
// Joins the pages of the input PDFs, in argument order, into OUT.pdf. OUT.pdf
// is written exactly when the join succeeded. --title sets the joined
// document's title (UTF-8); it is only recognised as the first argument, so
// every command line without it means what it always did. Exit status 0 on
// success, 1 when the join failed, 2 on a wrong command line.
#include "joinpdf.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    int first = 1;
    std::string title;
    if (argc > 1 && std::strcmp(argv[1], "--title") == 0) {
        if (argc < 3) {
            first = argc; // no title given: a usage error below
        } else {
            title = argv[2];
            first = 3;
        }
    }
    if (argc - first < 2) {
        std::fputs("usage: patentdl-merge [--title TEXT] IN1.pdf [IN2.pdf ...] OUT.pdf\n", stderr);
        return 2;
    }
    std::vector<std::string> inputs(argv + first, argv + argc - 1);
    const JoinResult result = JoinPdfFiles(inputs, argv[argc - 1], title);
    if (!result.ok) {
        std::fprintf(stderr, "patentdl-merge: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
