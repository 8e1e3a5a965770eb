// patentdl ops-search: a CQL query on Open Patent Services into patent-list
// lines; its help says what it prints.
#include "base/terminationsignals.h"
#include "cli/commandline.h"
#include "cli/opsquotaline.h"
#include "search/familyfilter.h"
#include "search/opssearch.h"
#include "search/opsconnection.h"
#include "shell/programservices.h"
#include "search/patentlines.h"
#include "search/patentlist.h"

#include <QCoreApplication>

namespace {
// Declared ahead so the Subcommand below can set its run to this function.
int runOpsSearch(const CommandLine &line);

const Subcommand &opsSearchCommand()
{
    // Built once on the first call; the help text takes its limits from OpsSearchRun's constants.
    static const Subcommand command{
        .name = QStringLiteral("ops-search"),
        .usage = QStringLiteral("ops-search [--max N] [--one-per-family] QUERY"),
        .summary = QStringLiteral("search Open Patent Services into patent-list lines"),
        .run = runOpsSearch,
        .options = {{QStringLiteral("max"), QStringLiteral("N"),
                     QStringLiteral("ask for up to N results, %1 or more, or \"all\" (default: %2); past %3 the search "
                                    "is cut into publication-date slices")
                         .arg(OpsSearchRun::FewestWanted)
                         .arg(OpsSearchRun::MinWanted)
                         .arg(OpsSearchRun::ServiceLimit),
                     QStringLiteral("a number from %1 up, or \"all\"").arg(OpsSearchRun::FewestWanted)},
                    {QStringLiteral("one-per-family"),
                     {},
                     QStringLiteral("keep one result of each family, as \"每个同族只保留一个\" does (default: all)")}},
        .notes = {QStringLiteral("Searches Open Patent Services (patentdl --ops-host URL for one run) with the CQL "
                                 "QUERY and prints the results as \"patentdl harvest\" prints patent-list lines, in "
                                 "the service's order, each with its family id as a ninth field. The credentials come "
                                 "from PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET."),
                  QStringLiteral("The service pages through the first %1 results of a query only. More wanted of a "
                                 "larger query: it is searched in publication-date slices, (QUERY) and pd within "
                                 "\"YYYYMMDD YYYYMMDD\", each of at most %1, within the query's own pd range or else "
                                 "from %2 to today; the rows come slice by slice in date order, each in the service's "
                                 "order. Standard error names the total first, then each slice; results that cannot "
                                 "be collected (one day of more than %1, a query the date term takes over the "
                                 "service's term limit) are said there.")
                      .arg(OpsSearchRun::ServiceLimit)
                      .arg(OpsEarliestDay().toString(Qt::ISODate)),
                  QStringLiteral("Exit status: 0, also for a search without results; 1 when the credentials are "
                                 "missing or refused or the search fails (a request unanswered for %1 s fails); 2 on a "
                                 "usage error; 130 or 143 when stopped by SIGINT or SIGTERM (the rows so far are "
                                 "printed).")
                      .arg(OpsClient::AnswerTimeoutMs / 1000)}};
    return command;
}

// Adds this command to the name-sorted registry during static initialisation.
const Subcommand::Registrar registrar(opsSearchCommand());

int runOpsSearch(const CommandLine &line)
{
    // Made first, so its destructor prints the quota line on every return below, usage errors
    // included.
    const OpsQuotaLineAtEnd quotaAtEnd;
    int wanted = OpsSearchRun::MinWanted;
    if (line.isSet(QStringLiteral("max"))) {
        // The word "all" alone maps to All. Numbers stop one below All, so a number can never be
        // taken for it.
        const std::optional<int> max = line.value(QStringLiteral("max")) == QLatin1String("all")
            ? std::optional<int>(OpsSearchRun::All)
            : line.number(QStringLiteral("max"), OpsSearchRun::FewestWanted, OpsSearchRun::All - 1);
        // A value that is not a number, or is out of range, is a value error.
        if (!max)
            return line.valueError(QStringLiteral("max"));
        wanted = *max;
    }
    const bool onePerFamily = line.isSet(QStringLiteral("one-per-family"));
    const QStringList positional = line.positional();
    // Emptiness is checked before the count, so "" "x" reports an empty query rather than a second
    // one.
    for (const QString &arg : positional) {
        if (arg.trimmed().isEmpty())
            return line.usageError(QStringLiteral("the query is empty"));
    }
    if (positional.size() > 1)
        return line.usageError(
            QStringLiteral("one query only; put it in quotes (%1 is a second)").arg(positional.at(1)));
    if (positional.isEmpty())
        return line.usageError(QStringLiteral("no query"));
    const QString query = positional.constFirst();
    // Credentials are checked after every usage check, so usage errors still give status 2 when
    // they are missing.
    if (!TakeOpsCredentialsFromEnvironment()) {
        PrintErr(QStringLiteral("patentdl ops-search: set PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET"));
        return 1;
    }

    // The list's own rule keeps each patent once.
    PatentList list;
    OpsSearchRun search(ProgramServices::program().ops().client());
    QString error;
    // Rows are collected as they arrive and printed only after the search ends.
    QObject::connect(&search, &OpsSearchRun::recordsArrived, &list,
                     [&list](const QList<PatentRecord> &records) { list.addRecords(records); });
    // atLeast marks a lower bound, printed as, for example, "12000+ results".
    QObject::connect(&search, &OpsSearchRun::totalKnown, &search, [](qint64 total, bool atLeast) {
        PrintErr(QStringLiteral("patentdl ops-search: %1%2 results").arg(total).arg(atLeast ? "+" : ""));
    });
    QObject::connect(&search, &OpsSearchRun::sliceStarted, &search, [](int number, const OpsDays &days) {
        PrintErr(QStringLiteral("patentdl ops-search: slice %1, %2").arg(number).arg(OpsDaysText(days)));
    });
    QObject::connect(&search, &OpsSearchRun::notice, &search,
                     [](const QString &text) { PrintErr(QStringLiteral("patentdl ops-search: ") + text); });
    // Each progress step goes to stderr as received/expected, such as "250/2000".
    QObject::connect(&search, &OpsSearchRun::progress, &search,
                     [](int received, int expected) { PrintErr(QStringLiteral("%1/%2").arg(received).arg(expected)); });
    // An empty message means success. Either way the event loop ends.
    QObject::connect(&search, &OpsSearchRun::finished, &search, [&error](const QString &message) {
        error = message;
        QCoreApplication::quit();
    });
    // SIGINT or SIGTERM ends the search; the rows so far are printed.
    QObject::connect(&TerminationSignals::instance(), &TerminationSignals::received, &search,
                     [&search] { search.stop(); });
    // If a signal has already arrived, the search is not started; running() is then false and exec
    // is skipped.
    if (!TerminationSignals::instance().receivedSignal())
        search.start(query, wanted);
    // exec is entered only while the search runs, so a search that ended within start does not
    // leave the program waiting.
    if (search.running())
        QCoreApplication::exec();
    // The family filter works on all collected rows at once, before printing, and reports how many
    // it removed.
    if (onePerFamily) {
        const int removed = KeepOnePerFamily(list, FamilyAuthoritiesFromSettings());
        PrintErr(QStringLiteral("patentdl ops-search: %1 other members of families left out").arg(removed));
    }
    // Rows are printed even after a failure or a stop; the error line follows them.
    for (int row = 0; row < list.count(); ++row)
        PrintOut(PatentRecordLine(list.at(row)));
    if (!error.isEmpty()) {
        PrintErr(QStringLiteral("patentdl ops-search: ") + error);
        return 1;
    }
    return 0;
}
}
