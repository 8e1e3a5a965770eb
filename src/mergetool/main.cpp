// patentdl-merge [--title TEXT] [--info FILE] IN1.pdf ... INn.pdf OUT.pdf
//
// Joins the pages of the input PDFs, in argument order, into OUT.pdf. OUT.pdf
// is written exactly when the join succeeded. --title sets the joined
// document's title (UTF-8); --info FILE gives its information and outline
// (see joininfo.h), its title before --title's. Both are only recognised
// before the first input, so every command line without them means what it
// always did. Exit status 0 on success, 1 when the join failed (a full disk
// among the reasons: "no space left on the disk for OUT.pdf"), 2 on a wrong
// command line.
#include "joinpdf.h"
#include "mergeargs.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    MergeArguments args;
    if (!ParseMergeArguments(std::vector<std::string>(argv + 1, argv + argc), args)) {
        std::fputs("usage: patentdl-merge [--title TEXT] [--info FILE] IN1.pdf [IN2.pdf ...] OUT.pdf\n", stderr);
        return 2;
    }
    JoinInfo info;
    if (!args.infoFile.empty()) {
        std::string error;
        if (!ReadJoinInfo(args.infoFile, info, error)) {
            std::fprintf(stderr, "patentdl-merge: %s\n", error.c_str());
            return 1;
        }
    }
    if (info.title.empty())
        info.title = args.title;
    const JoinResult result = JoinPdfFiles(args.inputs, args.output, info);
    if (!result.ok) {
        std::fprintf(stderr, "patentdl-merge: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
