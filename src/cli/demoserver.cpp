// patentdl demo-server: the demo search service on 127.0.0.1 until the
// process is ended; its help says what it prints and which faults it plays.
#include "cli/commandline.h"
#include "demo/demoservice.h"

#include <QCoreApplication>

namespace {
int runDemoServer(const CommandLine &line);

const Subcommand &demoServerCommand()
{
    static const Subcommand command{
        .name = QStringLiteral("demo-server"),
        .usage = QStringLiteral(
            "demo-server [--port N] [--reject] [--reject-every N] [--slow MS] [--hang] [--no-pages]"),
        .summary = QStringLiteral("run the demo search service on 127.0.0.1"),
        .needsGui = true,
        .run = runDemoServer,
        .options = {{QStringLiteral("port"), QStringLiteral("N"),
                     QStringLiteral("listen on port N (default: 0, a free port)"),
                     QStringLiteral("a port number from 0 to 65535")},
                    {QStringLiteral("reject"), {}, QStringLiteral("answer every request with an error (default: off)")},
                    {QStringLiteral("reject-every"), QStringLiteral("N"),
                     QStringLiteral("answer every Nth request with an error (default: 0, none)"),
                     QStringLiteral("a count from 0 to 1000000")},
                    {QStringLiteral("slow"), QStringLiteral("MS"),
                     QStringLiteral("wait MS milliseconds before each answer (default: 0)"),
                     QStringLiteral("milliseconds from 0 to 3600000")},
                    {QStringLiteral("hang"), {}, QStringLiteral("never answer for the documents (default: off)")},
                    {QStringLiteral("no-pages"), {}, QStringLiteral("documents without page images (default: off)")}},
        .notes = {QStringLiteral("Runs until the process is ended and prints the service's address "
                                 "(http://127.0.0.1:PORT) as its one line on stdout once it listens. The faults can "
                                 "also be switched while it runs with GET "
                                 "/demo/faults?reject=1&rejectEvery=3&slow=500&hang=0&nopages=0."),
                  QStringLiteral("Exit status: 1 when it cannot listen, 2 on a usage error, 130 or 143 when "
                                 "ended by SIGINT or SIGTERM.")}};
    return command;
}

const Subcommand::Registrar registrar(demoServerCommand());

int runDemoServer(const CommandLine &line)
{
    int port = 0;
    DemoFaults faults;
    // Pairs each numeric option with the variable it fills and its upper bound; the lower bound is
    // 0 for all three. The pointers aim at the locals port and faults declared just above.
    const std::pair<QString, std::pair<int *, int>> numbers[] = {
        {QStringLiteral("port"), {&port, 65535}},
        {QStringLiteral("reject-every"), {&faults.rejectEvery, 1000000}},
        {QStringLiteral("slow"), {&faults.slowMs, 3600000}},
    };
    for (const auto &[name, target] : numbers) {
        // An option that is not given leaves its variable as it is: port stays 0.
        if (!line.isSet(name))
            continue;
        // --slow 4000000 is above 3600000, so number() gives nullopt and valueError prints "--slow
        // needs milliseconds from 0 to 3600000", taking the option's own needs text.
        const std::optional<int> value = line.number(name, 0, target.second);
        if (!value)
            return line.valueError(name);
        *target.first = *value;
    }
    // Any positional argument is refused, and the first one is named.
    if (!line.positional().isEmpty())
        return line.usageError(QStringLiteral("unknown argument %1").arg(line.positional().constFirst()));
    faults.rejectAll = line.isSet(QStringLiteral("reject"));
    faults.hangDocuments = line.isSet(QStringLiteral("hang"));
    faults.noPages = line.isSet(QStringLiteral("no-pages"));
    DemoSearchService service;
    // The faults are set before listen(), so they apply from the first request on.
    service.faults() = faults;
    // Tried by hand, the service shows its lights as the live one does.
    service.ops().faults().lightsUnderLoad = true;
    // The cast cannot truncate, since port was checked to lie between 0 and 65535.
    if (!service.listen(quint16(port))) {
        PrintErr(
            QStringLiteral("patentdl demo-server: cannot listen on port %1: %2").arg(port).arg(service.errorString()));
        return 1;
    }
    // Printed only after listen() succeeded, so the address on stdout is one the service is
    // already listening on.
    PrintOut(service.rootUrl());
    // The event loop's return value becomes the exit status.
    return QCoreApplication::exec();
}
}
