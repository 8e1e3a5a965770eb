// patentdl harvest [--all] [--timeout S] [--delay S] URL
//
// Loads the result page at URL in a browser pane (offscreen without a
// display), harvests it into a patent list as "加入本页到列表" does, or with
// --all walks every following result page as "加入全部到列表" does, and prints
// one line per row:
// TITLE<TAB>NUMBERANDDATE<TAB>INVENTORS<TAB>APPLICANTS<TAB>CPC<TAB>IPC<TAB>PRIORITYDATE<TAB>DETAILURL.
// --timeout is the page time-out in seconds, --delay the pause's delay (the
// pause is one second more); both default to the search window's settings.
// Exit status 1 when the page does not load in time or yields no patent.
#include "app/eventwait.h"
#include "browser/browserpane.h"
#include "browser/webenginepane.h"
#include "cli/subcommands.h"
#include "search/collection.h"
#include "search/harvester.h"
#include "search/pacingoptions.h"
#include "search/patentlines.h"
#include "search/patentlist.h"
#include "search/searchsettings.h"

namespace {
int runHarvest(const QStringList &args);

const Subcommand &harvestCommand()
{
    static const Subcommand command{QStringLiteral("harvest"),
                                    QStringLiteral("harvest [--all] [--timeout S] [--delay S] URL"),
                                    QStringLiteral("harvest search results into patent-list lines"), true,
                                    runHarvest};
    return command;
}

const Subcommand::Registrar registrar(harvestCommand());

int runHarvest(const QStringList &args)
{
    bool all = false;
    PacingOptions pacing;
    QString address;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--all")) {
            all = true;
        } else if (ReadPacingOption(args, i, pacing)) {
            if (!pacing.valid)
                return UsageError(harvestCommand(), pacing.problem);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return UsageError(harvestCommand(), QStringLiteral("unknown option %1").arg(arg));
        } else if (address.isEmpty()) {
            address = arg;
        } else {
            return UsageError(harvestCommand(), QStringLiteral("one address only; %1 is a second").arg(arg));
        }
    }
    if (address.isEmpty())
        return UsageError(harvestCommand(), QStringLiteral("no address of a result page"));

    WebEnginePane pane;
    pane.setSilent(true);
    CompletionCounter counter(&pane);
    PatentList list;
    // New windows stay in the pane, as in the search window.
    QObject::connect(&pane, &BrowserPane::newWindowRequested, &pane, [&pane](const QString &target) {
        if (IsAddressForPane(target))
            pane.navigate(target.trimmed());
    });

    pane.navigate(address);
    const WaitEnd loaded = WaitProcessingEvents([&] { return !pane.busy() && counter.value() > 0; },
                                                int(pacing.timeoutSeconds * 1000));
    if (loaded != WaitEnd::Done)
        PrintErr(QStringLiteral("patentdl harvest: the page did not finish loading in %1 s; harvesting what arrived")
                     .arg(pacing.timeoutSeconds));

    if (all) {
        PageCollector collector(&pane, &counter, &list);
        collector.timeoutSeconds = pacing.timeoutSeconds;
        collector.delaySeconds = pacing.delaySeconds;
        QObject::connect(&collector, &PageCollector::harvested, &collector, [&list] {
            PrintErr(QStringLiteral("%1 patents").arg(list.count()));
        });
        collector.run();
    } else {
        HarvestResultPage(&pane, list);
    }

    for (int row = 0; row < list.count(); ++row)
        PrintOut(PatentRecordLine(list.at(row)));
    if (list.isEmpty()) {
        PrintErr(QStringLiteral("patentdl harvest: no patents on the page"));
        return 1;
    }
    return 0;
}
}
