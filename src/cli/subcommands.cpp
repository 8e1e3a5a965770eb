#include "cli/subcommands.h"

#include <cstdio>

namespace {
QList<Subcommand> &registry()
{
    static QList<Subcommand> list;
    return list;
}
}

Subcommand::Registrar::Registrar(Subcommand command)
{
    registry().append(std::move(command));
}

const QList<Subcommand> &Subcommands()
{
    return registry();
}

const Subcommand *FindSubcommand(const QString &name)
{
    for (const Subcommand &command : registry()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

int UsageError(const Subcommand &command, const QString &reason)
{
    PrintErr(QStringLiteral("patentdl %1: %2").arg(command.name, reason));
    PrintErr(QStringLiteral("usage: patentdl ") + command.usage);
    return 2;
}

void PrintOut(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void PrintErr(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
}
