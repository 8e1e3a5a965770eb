#pragma once

#include "cli/subcommands.h"

#include <QCommandLineParser>

#include <optional>

// A subcommand's arguments, parsed by QCommandLineParser with the texts of
// its help and its usage errors written here: Qt's own would follow the
// translations loaded, and the command line's output is read by scripts.
// "--" ends the options; an option given twice keeps its last value.
class CommandLine final
{
public:
    enum class Outcome { Run, Help, UsageError };

    explicit CommandLine(const Subcommand &command);
    Q_DISABLE_COPY_MOVE(CommandLine)

    // Help when -h or --help is among the options (it wins over any error);
    // UsageError with error() naming the first wrong argument and why.
    Outcome parse(const QStringList &args);
    QString error() const { return m_error; }

    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    QString value(const QString &name) const { return m_parser.value(name); }
    QStringList positional() const { return m_parser.positionalArguments(); }

    // The value of --name as a whole number from low to high.
    std::optional<int> number(const QString &name, int low, int high) const;

    const Subcommand &command() const { return m_command; }
    int usageError(const QString &reason) const { return UsageError(m_command, reason); }
    // "--NAME needs WHAT", in the option's own words for its value.
    int valueError(const QString &name) const;

private:
    QString firstProblem(const QStringList &args) const;
    const CommandOption *option(const QString &name) const;

    const Subcommand &m_command;
    QCommandLineParser m_parser;
    QString m_error;
};

// Alone: what "patentdl NAME --help" prints. Section: the same without the
// "Options:" heading, to stand under a heading of its own in the manual.
enum class HelpLayout { Alone, Section };

// "usage: patentdl NAME ...", the summary, one line per option and the notes.
QString HelpText(const Subcommand &command, HelpLayout layout = HelpLayout::Alone);
