// patentdl ops-search [--max N] [--one-per-family] QUERY
//
// Searches Open Patent Services (OpsServiceHost, or patentdl --ops-host URL
// for one run) with the CQL query and prints the results as "patentdl
// harvest" prints patent-list lines, in the service's order, each with its
// family id as a ninth field. N is 25 to 2000 (default 25).
// --one-per-family keeps one result of each family, as the search window's
// "每个同族只保留一个" does, and says on stderr how many it left out. The credentials come from PATENTDL_OPS_KEY and
// PATENTDL_OPS_SECRET. Exit status 1 when they are missing or refused or the
// search fails, 0 also for a search without results, 2 on a usage error.
#include "cli/subcommands.h"
#include "search/familyfilter.h"
#include "search/opssearch.h"
#include "search/opssession.h"
#include "search/patentlines.h"
#include "search/patentlist.h"

#include <QCoreApplication>

namespace {
int runOpsSearch(const QStringList &args);

const Subcommand &opsSearchCommand()
{
    static const Subcommand command{QStringLiteral("ops-search"), QStringLiteral("ops-search [--max N] [--one-per-family] QUERY"),
                                    QStringLiteral("search Open Patent Services into patent-list lines"), false,
                                    runOpsSearch};
    return command;
}

const Subcommand::Registrar registrar(opsSearchCommand());

int runOpsSearch(const QStringList &args)
{
    int wanted = OpsSearchRun::MinWanted;
    bool onePerFamily = false;
    QString query;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--max")) {
            bool ok = false;
            wanted = i + 1 < args.size() ? args.at(++i).toInt(&ok) : 0;
            if (!ok || wanted < OpsSearchRun::FewestWanted || wanted > OpsSearchRun::ServiceLimit)
                return UsageError(opsSearchCommand(), QStringLiteral("--max needs a number from %1 to %2")
                                                          .arg(OpsSearchRun::FewestWanted)
                                                          .arg(OpsSearchRun::ServiceLimit));
        } else if (arg == QLatin1String("--one-per-family")) {
            onePerFamily = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return UsageError(opsSearchCommand(), QStringLiteral("unknown option %1").arg(arg));
        } else if (arg.trimmed().isEmpty()) {
            return UsageError(opsSearchCommand(), QStringLiteral("the query is empty"));
        } else if (query.isEmpty()) {
            query = arg;
        } else {
            return UsageError(opsSearchCommand(), QStringLiteral("one query only; put it in quotes (%1 is a second)").arg(arg));
        }
    }
    if (query.isEmpty())
        return UsageError(opsSearchCommand(), QStringLiteral("no query"));
    if (!TakeOpsCredentialsFromEnvironment()) {
        PrintErr(QStringLiteral("patentdl ops-search: set PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET"));
        return 1;
    }

    // The list's own rule keeps each patent once.
    PatentList list;
    OpsSearchRun search(SharedOpsClient());
    QString error;
    QObject::connect(&search, &OpsSearchRun::recordsArrived, &list,
                     [&list](const QList<PatentRecord> &records) { list.addRecords(records); });
    QObject::connect(&search, &OpsSearchRun::progress, &search, [](int received, int expected) {
        PrintErr(QStringLiteral("%1/%2").arg(received).arg(expected));
    });
    QObject::connect(&search, &OpsSearchRun::finished, &search, [&error](const QString &message) {
        error = message;
        QCoreApplication::quit();
    });
    search.start(query, wanted);
    if (search.running())
        QCoreApplication::exec();
    if (onePerFamily) {
        const int removed = KeepOnePerFamily(list, FamilyAuthoritiesFromSettings());
        PrintErr(QStringLiteral("patentdl ops-search: %1 other members of families left out").arg(removed));
    }
    for (int row = 0; row < list.count(); ++row)
        PrintOut(PatentRecordLine(list.at(row)));
    if (!error.isEmpty()) {
        PrintErr(QStringLiteral("patentdl ops-search: ") + error);
        return 1;
    }
    return 0;
}
}
