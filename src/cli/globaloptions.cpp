/*
 * Parses the options that come before the subcommand with a QCommandLineParser set up once in the
 * constructor. Because the parser reports failure without saying where, the same arguments are
 * walked again to name the first fault. parse() lets the printing options win first, then takes
 * the walk's fault, then the parser's own failure, then the --download-list limits. The accessors
 * read the parser, so they mean something only after parse().
 */
#include "cli/globaloptions.h"

namespace {
// One option that takes a value; the table below feeds both the parser's registration and
// firstProblem's checks, so an option added there is known to both.
struct ValueOption
{
    const char *name;
    const char *valueName;
    const char *needs; // "--NAME needs ..." when the value is missing
};

const ValueOption ValueOptions[] = {
    {"search-host", "URL", "an address"},
    {"ops-host", "URL", "an address"},
    {"language", "zh|en", "zh or en"},
    {"download-list", "FILE", "a file"},
};

const ValueOption *valueOption(const QString &name)
{
    for (const ValueOption &option : ValueOptions) {
        if (name == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

QString languageName()
{
    return QStringLiteral("language");
}

// A text that LanguageChoiceFromText maps to System is refused here, so only zh or en passes on
// the command line.
bool isRunLanguage(const QString &text)
{
    const std::optional<LanguageChoice> choice = LanguageChoiceFromText(text);
    return choice && *choice != LanguageChoice::System;
}

// Maps a parsed option name to the outcome that only prints; -h and --help both give Help.
std::optional<GlobalOptions::Outcome> printing(const QString &name)
{
    if (name == QLatin1String("version"))
        return GlobalOptions::Outcome::Version;
    if (name == QLatin1String("help-all"))
        return GlobalOptions::Outcome::HelpAll;
    if (name == QLatin1String("help") || name == QLatin1String("h"))
        return GlobalOptions::Outcome::Help;
    return std::nullopt;
}
}

GlobalOptions::GlobalOptions()
{
    // -xyz is read as -x -y -z, so a stray single-dash word shows up as unknown letters and not as
    // one long option.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // The subcommand's own options follow its name.
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    for (const ValueOption &option : ValueOptions) {
        m_parser.addOption(
            QCommandLineOption(QStringList{QLatin1String(option.name)}, QString(), QLatin1String(option.valueName)));
    }
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("version")}, QString()));
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QString()));
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("help-all")}, QString()));
}

GlobalOptions::Outcome GlobalOptions::parse(const QStringList &args)
{
    m_error.clear();
    // The parser treats its first argument as the program name, so one is put in front of the
    // user's arguments.
    const bool parsed = m_parser.parse(QStringList{QStringLiteral("patentdl")} + args);
    // optionNames() keeps the order given, so the first printing option wins, and it wins even
    // when parsing failed.
    for (const QString &name : m_parser.optionNames()) {
        if (const std::optional<Outcome> outcome = printing(name))
            return *outcome;
    }
    // The walk's message comes first because it names the argument; the parser's generic failure
    // is only a fallback.
    m_error = firstProblem(args);
    if (m_error.isEmpty() && !parsed) {
        const QStringList unknown = m_parser.unknownOptionNames();
        m_error = unknown.isEmpty() ? QStringLiteral("cannot read the arguments")
                                    : QStringLiteral("unknown option --%1").arg(unknown.first());
    }
    const QString list = QStringLiteral("download-list");
    // values() holds every occurrence, so a repeated --download-list is refused here, although the
    // parser alone would keep the last.
    if (m_error.isEmpty() && m_parser.values(list).size() > 1)
        m_error = QStringLiteral("--download-list takes one file; --download-list is more");
    // The download list cannot be given together with a subcommand or help: "--download-list a.txt
    // merge" gives "... merge is more".
    if (m_error.isEmpty() && m_parser.isSet(list) && !rest().isEmpty())
        m_error = QStringLiteral("--download-list takes one file; %1 is more").arg(rest().constFirst());
    return m_error.isEmpty() ? Outcome::Run : Outcome::UsageError;
}

std::optional<LanguageChoice> GlobalOptions::language() const
{
    if (!m_parser.isSet(languageName()))
        return std::nullopt;
    return LanguageChoiceFromText(m_parser.value(languageName()));
}

std::optional<QString> GlobalOptions::value(const QString &name) const
{
    if (!m_parser.isSet(name))
        return std::nullopt;
    return m_parser.value(name);
}

// The parser says only that something is wrong, and takes any language;
// this walks the arguments as it does and names the first one at fault.
// The printing options never get here: they win.
QString GlobalOptions::firstProblem(const QStringList &args) const
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (arg.startsWith(QLatin1String("--"))) {
            const qsizetype equals = arg.indexOf(QLatin1Char('='));
            // The name lies between the dashes and '=': in "--language=zh", equals is 10, so
            // mid(2, 8) gives "language". Without '=', -1 takes the rest of the argument.
            const QString name = arg.mid(2, equals < 0 ? -1 : equals - 2);
            const ValueOption *known = valueOption(name);
            if (!known)
                return QStringLiteral("unknown option --%1").arg(name);
            QString value;
            if (equals >= 0) {
                value = arg.mid(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument becomes the value whatever it looks like, and the walk then
                // skips past it.
                value = args.at(++i);
            } else {
                return QStringLiteral("--%1 needs %2").arg(name, QLatin1String(known->needs));
            }
            if (name == languageName() && !isRunLanguage(value))
                return QStringLiteral("--language takes zh or en, not %1").arg(value);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            // Single-dash letters other than -h, or "-" where the
            // subcommand would stand.
            return QStringLiteral("unknown option %1").arg(arg);
        } else {
            // The first argument that is no option is help or the subcommand; it and everything
            // after it are left to them.
            break;
        }
    }
    return QString();
}
