// Analysing 200 patents of Open Patent Services under a busy light
// (retrieval=yellow:100 a minute), against the least time the lights allow:
// n requests of a service at L a minute need (n - 1) x minute / L. The
// minute is shortened to 6 s so that the run takes moments; the bound is
// computed for the same minute, from the requests the service saw.
#include "base/eventwait.h"
#include "demo/demoservice.h"
#include "search/opsanalysis.h"
#include "search/opsconnection.h"
#include "search/opsthrottling.h"
#include "search/searchhost.h"
#include "support/opslightsproxy.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {
constexpr int Patents = 200;
constexpr qint64 MinuteMs = 6000;
const QHash<QString, int> Limits{{QStringLiteral("images"), 200},
                                 {QStringLiteral("inpadoc"), 45},
                                 {QStringLiteral("other"), 1000},
                                 {QStringLiteral("retrieval"), 100},
                                 {QStringLiteral("search"), 15}};
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DemoSearchService demo;
    if (!demo.listen()) {
        std::fprintf(stderr, "demo service: %s\n", qPrintable(demo.errorString()));
        return 1;
    }
    OpsLightsProxy proxy(demo.port(), OpsServiceOf, [](const QString &, int) {
        return OpsLightsProxy::Lights{
            "busy (images=green:200, inpadoc=green:45, other=green:1000, retrieval=yellow:100, search=green:15)", -1};
    });
    SetOpsServiceHostForRun(QStringLiteral("http://127.0.0.1:%1/3.2").arg(proxy.port()));
    SetOpsCredentialsForRun({QStringLiteral("key"), QStringLiteral("secret")});
    OpsConnection ops;
    ops.pacing().setMinuteMs(MinuteMs);

    QElapsedTimer clock;
    clock.start();
    int analysed = 0;
    for (int i = 0; i < Patents; ++i) {
        const OpsAnalysis analysis = AnalyseOpsPatent(
            *ops.client(), OpsDocId{QStringLiteral("EP"), QString::number(1000001 + i), QStringLiteral("A1")}, 30000);
        if (!analysis.pageAddresses.isEmpty())
            ++analysed;
    }
    const double wall = double(clock.elapsed()) / 1000;

    double bound = 0;
    for (auto it = Limits.cbegin(); it != Limits.cend(); ++it) {
        const int requests = proxy.requests(it.key());
        if (requests > 1)
            bound = std::max(bound, double(requests - 1) * double(MinuteMs) / 1000 / it.value());
    }
    std::printf("analysing %d OPS patents (%d with pages), retrieval=yellow:100 a minute of %.0f s\n", Patents,
                analysed, double(MinuteMs) / 1000);
    std::printf("  wall %.2f s, least the lights allow %.2f s (%d retrieval requests)\n", wall, bound,
                proxy.requests(QStringLiteral("retrieval")));
    std::printf("  ratio %.3f\n", bound > 0 ? wall / bound : 0.0);
    std::printf("  busiest minute of retrieval: %d (limit 100)\n",
                proxy.busiestWindow(QStringLiteral("retrieval"), MinuteMs));
    return 0;
}
