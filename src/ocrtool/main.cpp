// patentdl-ocr [--languages L] [--tessdata DIR] [--threads N] [--progress] IN.pdf OUT.pdf
//
// Writes OUT.pdf: IN.pdf with an invisible, searchable text layer over every
// page that carries no text yet (Tesseract's recognition of the page
// rendered at its own resolution). OUT.pdf is written whole or not at all;
// IN.pdf is never changed. With --progress, "page K N" on stdout after each
// page and, once OUT.pdf is written, "layered L N": how many of the N pages
// got a layer. Pages that could not be done are named on stderr, the rest still
// get their layer. Exit status 0 when OUT.pdf was written, 1 when not, 2 on
// a wrong command line, 130/143 when ended by SIGINT/SIGTERM.
#include "ocrargs.h"
#include "textlayer.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<bool> stopRequested{false};
volatile std::sig_atomic_t stopSignal = 0;

void onSignal(int signal)
{
    stopSignal = signal;
    stopRequested = true;
}
}

int main(int argc, char **argv)
{
    // Debian's Tesseract runs OpenMP threads of its own; the pages already
    // go to one recogniser per thread. The limit is read when the runtime
    // loads, so it is set for a fresh start of this program.
    if (!std::getenv("OMP_THREAD_LIMIT")) {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
    }
    OcrArguments args;
    std::string problem;
    if (!ParseOcrArguments(std::vector<std::string>(argv + 1, argv + argc), args, problem)) {
        std::fprintf(stderr, "patentdl-ocr: %s\nusage: patentdl-ocr [--languages L] [--tessdata DIR] [--threads N] "
                             "[--progress] IN.pdf OUT.pdf\n",
                     problem.c_str());
        return 2;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    const TextLayerResult result = AddTextLayer(args, stopRequested, [&args](int done, int total) {
        if (args.progress) {
            std::printf("page %d %d\n", done, total);
            std::fflush(stdout);
        }
    });
    if (stopSignal != 0)
        return 128 + stopSignal;
    for (const std::string &page : result.problems)
        std::fprintf(stderr, "patentdl-ocr: %s\n", page.c_str());
    if (!result.ok) {
        std::fprintf(stderr, "patentdl-ocr: %s\n", result.error.c_str());
        return 1;
    }
    if (args.progress)
        std::printf("layered %d %d\n", result.layered, result.pages);
    return 0;
}
