/*
 * Wraps QCommandLineParser for one Subcommand. The constructor registers each CommandOption and
 * then -h/--help. parse() runs Qt's parser, and when that fails firstProblem() walks the raw
 * arguments again to write its own error text. HelpText() lays out the usage line, the summary, a
 * table of options with aligned columns and the notes, wrapped at 79 columns. option() and
 * needsText() let error messages reuse the same CommandOption table and its wording. isSet, value,
 * positional and number read the parser, so they reflect the last parse().
 */
#include "cli/commandline.h"

#include <algorithm>

namespace {
QString helpName()
{
    return QStringLiteral("help");
}

// One-letter names get one dash and longer names get two: "h" gives "-h", "pdf" gives "--pdf". It
// is used for the names the parser reports as unknown, which come without dashes.
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString needsText(const CommandOption &option)
{
    return QStringLiteral("--%1 needs %2")
        .arg(option.name, option.needs.isEmpty() ? QStringLiteral("a value") : option.needs);
}

QString optionColumn(const CommandOption &option)
{
    return option.valueName.isEmpty() ? QStringLiteral("--") + option.name
                                      : QStringLiteral("--%1 %2").arg(option.name, option.valueName);
}

// Words of text wrapped at 79 columns.
QStringList wrapped(const QString &text)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word is never split: one longer than 79 characters sits alone on its line. A line of
        // 75 characters followed by a 4-letter word gives 75 + 1 + 4 = 80, which is over 79, so
        // the word starts a new line. The empty-line test lets the first word in whatever its
        // size.
        if (!line.isEmpty() && line.size() + 1 + word.size() > 79) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}
}

CommandLine::CommandLine(const Subcommand &command)
    : m_command(command)
{
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // An option after a positional argument is still an option, so "check a.pdf --pdf" sets --pdf.
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    for (const CommandOption &option : command.options)
        m_parser.addOption(QCommandLineOption(QStringList{option.name}, option.help, option.valueName));
    // Registered last, with no value and no help text of its own; HelpText adds its row by hand.
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), helpName()}, QString()));
}

CommandLine::Outcome CommandLine::parse(const QStringList &args)
{
    m_error.clear();
    // The parser treats its first element as the program name, so one is put in front; args start
    // at the subcommand's first argument.
    const bool parsed = m_parser.parse(QStringList{QStringLiteral("patentdl")} + args);
    // Tested before the parse result, so "--help --bogus" gives Help rather than a usage error.
    if (m_parser.isSet(helpName()))
        return Outcome::Help;
    if (parsed)
        return Outcome::Run;
    // m_error is cleared at the start of each parse, so error() describes only the latest failed
    // parse.
    m_error = firstProblem(args);
    return Outcome::UsageError;
}

const CommandOption *CommandLine::option(const QString &name) const
{
    for (const CommandOption &candidate : m_command.options) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

std::optional<int> CommandLine::number(const QString &name, int low, int high) const
{
    bool ok = false;
    const int value = m_parser.value(name).toInt(&ok);
    // toInt fails on empty text, on text that is not a number and on values outside int. All of
    // those, and numbers outside low..high, give nullopt: with low 0 and high 65535, "70000" gives
    // nullopt.
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

int CommandLine::valueError(const QString &name) const
{
    const CommandOption *known = option(name);
    // A name missing from the table still gets a message, in the generic words.
    return usageError(known ? needsText(*known) : QStringLiteral("--%1 needs a value").arg(name));
}

// The parser says only that something is wrong; this walks the arguments as
// it does and names the first one at fault.
QString CommandLine::firstProblem(const QStringList &args) const
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Everything after "--" is positional, so the walk stops there.
        if (arg == QLatin1String("--"))
            break;
        if (arg.startsWith(QLatin1String("--"))) {
            const qsizetype equals = arg.indexOf(QLatin1Char('='));
            // The name is the text between "--" and "=", or the whole rest of the argument: in
            // "--port=80", '=' is at 6, so mid(2, 4) gives "port".
            const QString name = arg.mid(2, equals < 0 ? -1 : equals - 2);
            const CommandOption *known = option(name);
            if (!known && name != helpName())
                return QStringLiteral("unknown option --%1").arg(name);
            // An option takes a value only when it has a valueName; "help" is accepted but takes
            // none.
            const bool takesValue = known && !known->valueName.isEmpty();
            if (!takesValue && equals >= 0)
                return QStringLiteral("--%1 takes no value").arg(name);
            if (takesValue && equals < 0) {
                if (i + 1 >= args.size())
                    return needsText(*known);
                // The value in the next argument is stepped over, so a value that begins with a
                // dash is not mistaken for an option.
                ++i;
            }
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            // Single-dash letters: only -h is known.
            if (arg.mid(1) != QLatin1String("h"))
                return QStringLiteral("unknown option %1").arg(arg);
        }
    }
    // When the walk finds nothing wrong, the first name on the parser's list of unknown options is
    // used, or a generic text if that list is empty.
    const QStringList unknown = m_parser.unknownOptionNames();
    return unknown.isEmpty() ? QStringLiteral("cannot read the arguments")
                             : QStringLiteral("unknown option %1").arg(dashed(unknown.first()));
}

QString HelpText(const Subcommand &command, HelpLayout layout)
{
    QStringList lines{QStringLiteral("usage: patentdl ") + command.usage, QString()};
    QString summary = command.summary;
    if (!summary.isEmpty())
        summary[0] = summary.at(0).toUpper();
    lines += wrapped(summary + QLatin1Char('.'));
    lines += QString();
    if (layout == HelpLayout::Alone)
        lines += QStringLiteral("Options:");
    QList<std::pair<QString, QString>> rows;
    for (const CommandOption &option : command.options)
        rows.append({optionColumn(option), option.help});
    rows.append({QStringLiteral("-h, --help"), QStringLiteral("print this help and exit")});
    qsizetype width = 0;
    for (const auto &row : std::as_const(rows))
        width = std::max(width, row.first.size());
    for (const auto &row : std::as_const(rows))
        lines += QStringLiteral("  %1  %2").arg(row.first, -int(width)).arg(row.second);
    for (const QString &note : command.notes) {
        lines += QString();
        lines += wrapped(note);
    }
    return lines.join(QLatin1Char('\n'));
}
