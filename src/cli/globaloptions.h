#pragma once

#include "base/interfacelanguage.h"

#include <QCommandLineParser>

#include <optional>

// The options of patentdl before its subcommand, parsed by QCommandLineParser
// as a subcommand's are: --name=value or --name value, "--" ends them, and an
// option given twice keeps its last value. Everything from the first argument
// that is no option on ("help [SUBCOMMAND]", or the subcommand and its
// arguments) is left as it stands. The usage errors' texts are written here,
// as a subcommand's are.
class GlobalOptions final
{
public:
    enum class Outcome { Run, Version, Help, HelpAll, UsageError };

    GlobalOptions();
    Q_DISABLE_COPY_MOVE(GlobalOptions)

    // Version, Help or HelpAll when --version, -h/--help or --help-all is
    // among the options (the first of them given; it wins over any error);
    // UsageError with error() naming the first wrong argument and why.
    Outcome parse(const QStringList &args);
    QString error() const { return m_error; }

    std::optional<QString> searchHost() const { return value(QStringLiteral("search-host")); }
    std::optional<QString> opsHost() const { return value(QStringLiteral("ops-host")); }
    std::optional<LanguageChoice> language() const; // zh or en
    std::optional<QString> downloadList() const { return value(QStringLiteral("download-list")); }
    // From the subcommand's name on; empty when there is none.
    QStringList rest() const { return m_parser.positionalArguments(); }

private:
    std::optional<QString> value(const QString &name) const;
    QString firstProblem(const QStringList &args) const;

    QCommandLineParser m_parser;
    QString m_error;
};
