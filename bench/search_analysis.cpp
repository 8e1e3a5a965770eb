// Analysing 20 patents against the demo service with no extra delay, against
// what the pacing itself demands: 20 x (1 s pause + one plain page load) +
// 2 s. The plain page loads are measured in the same run, in a pane of their
// own, so the ratio shows only what the analysis adds.
#include "base/eventwait.h"
#include "browser/browserpane.h"
#include "browser/webengine/browserprofile.h"
#include "browser/webengine/webenginepane.h"
#include "download/downloadlist.h"
#include "search/analyser.h"
#include "demo/democatalogue.h"
#include "demo/demoservice.h"
#include "search/harvester.h"
#include "search/patentlist.h"
#include "search/searchhost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr int Patents = 20;
const QString Query = QStringLiteral("benchmark");

// Loads one page in the pane until it is idle with the page counted.
qint64 timedLoad(WebEnginePane &pane, CompletionCounter &counter, const QString &address, int least)
{
    QElapsedTimer clock;
    clock.start();
    counter.reset();
    pane.navigate(address);
    WaitProcessingEvents([&] { return !pane.busy() && counter.value() >= least; }, 30000);
    return clock.elapsed();
}
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    PrepareBrowserEnvironment();
    QApplication app(argc, argv);

    DemoSearchService demo;
    if (!demo.listen()) {
        std::fprintf(stderr, "cannot start the demo service\n");
        return 1;
    }
    SetSearchServiceHostForRun(demo.rootUrl());

    // The patents, harvested from one result page.
    PatentList patents;
    {
        WebEnginePane pane;
        CompletionCounter counter(&pane);
        timedLoad(pane, counter,
                  demo.rootUrl() + QStringLiteral("/searchResults?query=%1&results=%2").arg(Query).arg(Patents), 2);
        HarvestResultPage(&pane, patents);
    }
    if (patents.count() != Patents) {
        std::fprintf(stderr, "harvested %d patents, expected %d\n", patents.count(), Patents);
        return 1;
    }

    // Peer: the same document pages, each loaded once in a plain pane that
    // also keeps the page PDF out (what the analysis pane loads).
    qint64 plainLoads = 0;
    {
        WebEnginePane pane;
        pane.setCancelledAddressPart(QStringLiteral("/espacenetDocument.pdf?"));
        CompletionCounter counter(&pane);
        timedLoad(pane, counter, QStringLiteral("about:blank"), 2); // warm-up
        for (int i = 0; i < Patents; ++i) {
            const DemoPatent patent = DemoPatentAt(Query, i);
            plainLoads += timedLoad(
                pane, counter,
                demo.rootUrl() + QStringLiteral("/publicationDetails/originalDocument?") + patent.query(), 3);
        }
    }

    QTemporaryDir target;
    DownloadList downloads;
    WebEnginePane hidden;
    PatentAnalyser analyser(&hidden, &patents);
    analyser.timeoutSeconds = 60;
    analyser.delaySeconds = 0;
    analyser.askSaveFolder = [&]() -> std::optional<QString> { return target.path(); };
    analyser.downloadList = [&] { return &downloads; };
    QElapsedTimer clock;
    clock.start();
    analyser.run(AnalysisSelection::All);
    const qint64 analysis = clock.elapsed();

    int succeeded = 0;
    for (int i = 0; i < patents.count(); ++i)
        succeeded += patents.at(i).status == PatentStatus::Success ? 1 : 0;
    const qint64 budget = Patents * 1000 + plainLoads + 2000;
    std::printf("patents analysed:          %d (%d succeeded, %d download rows)\n", Patents, succeeded,
                int(downloads.count()));
    std::printf("plain page loads (peer):   %lld ms in all, %.1f ms each\n", plainLoads, double(plainLoads) / Patents);
    std::printf("budget 20 x (1 s + load) + 2 s: %lld ms\n", budget);
    std::printf("analysis with delay 0:     %lld ms\n", analysis);
    std::printf("analysis / budget:         %.3f\n", double(analysis) / double(budget));
    std::printf("added per patent beyond pause and load: %.1f ms\n",
                double(analysis - Patents * 1000 - plainLoads) / Patents);
    return analysis <= budget && succeeded == Patents ? 0 : 1;
}
