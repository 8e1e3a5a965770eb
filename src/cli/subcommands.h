#pragma once

#include "base/stderrprompter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CommandLine;

// One option of a subcommand: --NAME, or --NAME VALUE when it has a value name.
// The option lists leave out needs where the default says it.
struct CommandOption
{
    QString name;      // without the dashes: "folder"
    QString valueName; // "DIR"; empty for a switch
    QString help;      // one line: what it does, and its default
    QString needs{};   // what a missing value is called ("a folder"); empty: "a value"
};

// One subcommand of patentdl. Each lives in its own file here and registers
// itself with a static Subcommand::Registrar. The arguments are parsed before
// run() is called: -h/--help and usage errors never reach it.
struct Subcommand
{
    QString name;
    QString usage;   // one line, without "usage: patentdl "
    QString summary; // shown by "patentdl help"
    bool needsGui = false;
    std::function<int(const CommandLine &line)> run;
    QList<CommandOption> options;
    QStringList notes; // paragraphs of the help after the options: arguments, output, exit status

    struct Registrar
    {
        explicit Registrar(Subcommand command);
    };
};

const QList<Subcommand> &Subcommands(); // sorted by name
const Subcommand *FindSubcommand(const QString &name);
QString NearestSubcommand(const QString &name); // empty when none is close

// Prints "patentdl <name>: <reason>" (which argument is wrong and why), the
// usage line and where the help is, on stderr; returns exit status 2.
int UsageError(const Subcommand &command, const QString &reason);

// PrintOut and PrintErr: base/stderrprompter.h.
