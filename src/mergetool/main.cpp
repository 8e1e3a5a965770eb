// patentdl-merge IN1.pdf ... INn.pdf OUT.pdf
//
// Joins the pages of the input PDFs, in argument order, into OUT.pdf. OUT.pdf
// is written exactly when the join succeeded. Exit status 0 on success, 1 when
// the join failed, 2 on a wrong command line.
#include "joinpdf.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: patentdl-merge IN1.pdf [IN2.pdf ...] OUT.pdf\n", stderr);
        return 2;
    }
    std::vector<std::string> inputs(argv + 1, argv + argc - 1);
    const JoinResult result = JoinPdfFiles(inputs, argv[argc - 1]);
    if (!result.ok) {
        std::fprintf(stderr, "patentdl-merge: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
