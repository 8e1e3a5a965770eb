// patentdl harvest: search results into patent-list lines, as the search
// window's "加入本页到列表" and "加入全部到列表" do; its help says what it prints.
#include "base/eventwait.h"
#include "base/terminationsignals.h"
#include "browser/browserpane.h"
#include "browser/webengine/webenginepane.h"
#include "cli/commandline.h"
#include "cli/pacingoptions.h"
#include "search/collection.h"
#include "search/harvester.h"
#include "search/patentlines.h"
#include "search/patentlist.h"
#include "search/searchsettings.h"

namespace {
int runHarvest(const CommandLine &line);

const Subcommand &harvestCommand()
{
    static const Subcommand command{
        .name = QStringLiteral("harvest"),
        .usage = QStringLiteral("harvest [--all] [--timeout S] [--delay S] URL"),
        .summary = QStringLiteral("harvest search results into patent-list lines"),
        .needsGui = true,
        .run = runHarvest,
        .options = QList<CommandOption>{{QStringLiteral("all"),
                                         {},
                                         QStringLiteral(
                                             "walk every following result page too (default: this page only)")}}
            + PacingCommandOptions(),
        .notes = {QStringLiteral("Loads the result page at URL in a browser pane (offscreen without a display) and "
                                 "prints one line per patent: TITLE<TAB>NUMBERANDDATE<TAB>INVENTORS<TAB>APPLICANTS"
                                 "<TAB>CPC<TAB>IPC<TAB>PRIORITYDATE<TAB>DETAILURL."),
                  QStringLiteral(
                      "Exit status: 0, 1 when the page does not load in time or yields no patent, 2 on a "
                      "usage error, 130 or 143 when stopped by SIGINT or SIGTERM (the rows so far are printed).")}};
    return command;
}

// A namespace-scope object built during static initialisation, which hands harvestCommand() to
// Subcommand::Registrar.
const Subcommand::Registrar registrar(harvestCommand());

int runHarvest(const CommandLine &line)
{
    const bool all = line.isSet(QStringLiteral("all"));
    PacingOptions pacing;
    // Options are checked before the address, and both are checked before any pane is built, so
    // usage errors cost no page load.
    if (const QString problem = ReadPacingOptions(line, pacing); !problem.isEmpty())
        return line.usageError(problem);
    const QStringList positional = line.positional();
    // A second address is reported before the empty case, naming the extra argument.
    if (positional.size() > 1)
        return line.usageError(QStringLiteral("one address only; %1 is a second").arg(positional.at(1)));
    if (positional.isEmpty())
        return line.usageError(QStringLiteral("no address of a result page"));
    const QString address = positional.constFirst();

    WebEnginePane pane;
    pane.setSilent(true);
    CompletionCounter counter(&pane);
    PatentList list;
    // New windows stay in the pane, as in the search window.
    QObject::connect(&pane, &BrowserPane::newWindowRequested, &pane, [&pane](const QString &target) {
        if (IsAddressForPane(target))
            pane.navigate(target.trimmed());
    });

    // SIGINT or SIGTERM ends the wait for the page or the walk; the rows
    // harvested so far are printed.
    bool stopped = TerminationSignals::instance().receivedSignal() != 0;
    QObject::connect(&TerminationSignals::instance(), &TerminationSignals::received, &pane, [&stopped] {
        stopped = true;
        // Wakes the wait below, so it ends on the stop instead of running on to its timeout.
        WakeWaits();
    });
    pane.navigate(address);
    // A pane that is not busy could also be one whose load has not begun, so the wait also
    // requires counter.value() > 0.
    const WaitEnd loaded = WaitProcessingEvents([&] { return !pane.busy() && counter.value() > 0; },
                                                int(pacing.timeoutSeconds * 1000), &stopped);
    // A timeout still harvests what did load; a wait ended by a stop prints nothing here.
    if (loaded == WaitEnd::TimedOut)
        PrintErr(QStringLiteral("patentdl harvest: the page did not finish loading in %1 s; harvesting what arrived")
                     .arg(pacing.timeoutSeconds));

    // The walk has waits of its own, so a signal reaches it through stop() and not through the
    // stopped flag.
    if (all && !stopped) {
        PageCollector collector(&pane, &counter, &list);
        QObject::connect(&TerminationSignals::instance(), &TerminationSignals::received, &collector,
                         [&collector] { collector.stop(); });
        collector.timeoutSeconds = pacing.timeoutSeconds;
        collector.delaySeconds = pacing.delaySeconds;
        // Progress goes to stderr, so stdout carries only the patent lines.
        QObject::connect(&collector, &PageCollector::harvested, &collector,
                         [&list] { PrintErr(QStringLiteral("%1 patents").arg(list.count())); });
        collector.run();
    } else if (!stopped) {
        HarvestResultPage(&pane, list);
    }

    // Rows are printed even after a stop, as the help text promises.
    for (int row = 0; row < list.count(); ++row)
        PrintOut(PatentRecordLine(list.at(row)));
    // An empty list after a stop returns 0 here, but runSubcommand in main replaces that status
    // with 130 or 143.
    if (list.isEmpty() && !stopped) {
        PrintErr(QStringLiteral("patentdl harvest: no patents on the page"));
        return 1;
    }
    return 0;
}
}
