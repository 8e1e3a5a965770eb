// patentdl demo-server [--port N] [--reject] [--reject-every N] [--slow MS] [--hang] [--no-pages]
//
// Runs the demo search service on 127.0.0.1 until the process is ended.
// Prints the service's address ("http://127.0.0.1:PORT") as its one line on
// stdout once it listens; faults can also be switched while it runs with
// GET /demo/faults?reject=1&rejectEvery=3&slow=500&hang=0&nopages=0.
#include "cli/subcommands.h"
#include "search/demoservice.h"

#include <QCoreApplication>

namespace {
int runDemoServer(const QStringList &args);

const Subcommand &demoServerCommand()
{
    static const Subcommand command{
        QStringLiteral("demo-server"),
        QStringLiteral("demo-server [--port N] [--reject] [--reject-every N] [--slow MS] [--hang] [--no-pages]"),
        QStringLiteral("run the demo search service on 127.0.0.1"), true, runDemoServer};
    return command;
}

const Subcommand::Registrar registrar(demoServerCommand());

bool readNumber(const QStringList &args, qsizetype &i, int &value, int max)
{
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    value = args.at(++i).toInt(&ok);
    return ok && value >= 0 && value <= max;
}

int runDemoServer(const QStringList &args)
{
    int port = 0;
    DemoFaults faults;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--port")) {
            if (!readNumber(args, i, port, 65535))
                return UsageError(demoServerCommand(), QStringLiteral("--port needs a port number from 0 to 65535"));
        } else if (arg == QLatin1String("--reject")) {
            faults.rejectAll = true;
        } else if (arg == QLatin1String("--reject-every")) {
            if (!readNumber(args, i, faults.rejectEvery, 1000000))
                return UsageError(demoServerCommand(), QStringLiteral("--reject-every needs a count from 0 to 1000000"));
        } else if (arg == QLatin1String("--slow")) {
            if (!readNumber(args, i, faults.slowMs, 3600000))
                return UsageError(demoServerCommand(), QStringLiteral("--slow needs milliseconds from 0 to 3600000"));
        } else if (arg == QLatin1String("--hang")) {
            faults.hangDocuments = true;
        } else if (arg == QLatin1String("--no-pages")) {
            faults.noPages = true;
        } else {
            return UsageError(demoServerCommand(), QStringLiteral("unknown argument %1").arg(arg));
        }
    }
    DemoSearchService service;
    service.faults() = faults;
    if (!service.listen(quint16(port))) {
        PrintErr(QStringLiteral("patentdl demo-server: cannot listen on port %1: %2").arg(port).arg(service.errorString()));
        return 1;
    }
    PrintOut(service.rootUrl());
    return QCoreApplication::exec();
}
}
