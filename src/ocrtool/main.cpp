// patentdl-ocr [--languages L] [--tessdata DIR] [--threads N] [--memory MIB] [--progress] IN.pdf OUT.pdf
//
// Writes OUT.pdf: IN.pdf with an invisible, searchable text layer over every
// page that carries no text yet (Tesseract's recognition of the page
// rendered at 300 to 400 dpi). Up to N recognisers read at once, as many as
// fit in MIB of memory (512 MiB unless said). OUT.pdf is written whole or
// not at all; IN.pdf is never changed. With --progress, "page K N" on stdout
// after each page and, once OUT.pdf is written, "layered L N": how many of
// the N pages got a layer. Pages that could not be done are named on
// stderr, the rest still get their layer. Exit status 0 when OUT.pdf was
// written, 1 when not, 2 on a wrong command line, 130/143 when ended by
// SIGINT/SIGTERM, at once, also while a page is being rendered.
#include "ocrargs.h"
#include "stoprequest.h"
#include "textlayer.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<int> stopSignal{0};

// SIGINT and SIGTERM are taken by a thread of their own, which asks the run
// to stop; every other thread has them blocked.
void watchSignals(StopRequest &stop)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals, &stop] {
        int signal = 0;
        while (sigwait(&signals, &signal) != 0) { }
        stopSignal = signal;
        stop.request();
    }).detach();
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
        std::fprintf(stderr,
                     "patentdl-ocr: %s\nusage: patentdl-ocr [--languages L] [--tessdata DIR] [--threads N] "
                     "[--memory MIB] [--progress] IN.pdf OUT.pdf\n",
                     problem.c_str());
        return 2;
    }
    StopRequest &stop = *new StopRequest; // outlives every thread, the signals' one included
    watchSignals(stop);
    const TextLayerResult result = AddTextLayer(args, stop, [&args](int done, int total) {
        if (args.progress) {
            std::printf("page %d %d\n", done, total);
            std::fflush(stdout);
        }
    });
    // A thread may still be rendering a page: the program ends without
    // waiting for it (its temporary folder is gone already).
    if (stopSignal != 0)
        std::_Exit(128 + stopSignal);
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
