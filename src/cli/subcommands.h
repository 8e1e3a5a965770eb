#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One subcommand of patentdl. Each lives in its own file here and registers
// itself with a static Subcommand::Registrar.
struct Subcommand
{
    QString name;
    QString usage;   // one line, without "usage: patentdl "
    QString summary; // shown by "patentdl help"
    bool needsGui = false;
    std::function<int(const QStringList &args)> run;

    struct Registrar
    {
        explicit Registrar(Subcommand command);
    };
};

const QList<Subcommand> &Subcommands();
const Subcommand *FindSubcommand(const QString &name);

// Prints "patentdl <name>: <reason>" (which argument is wrong and why), then
// "usage: patentdl <usage>", on stderr and returns exit status 2.
int UsageError(const Subcommand &command, const QString &reason);

// Output helpers: results on stdout, progress and messages on stderr, UTF-8.
void PrintOut(const QString &line);
void PrintErr(const QString &line);
