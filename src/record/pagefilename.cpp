/*
 * Builds and parses page file names of the form "<prefix>-<NNN>". Numbers are zero-padded to at
 * least three digits when written. They are read back through a case-insensitive pattern that
 * splits a name at its last "-" followed by three or more digits. A queued row name loses a
 * trailing "[n]" counter before it is parsed, while a ".pdf" name with such a counter is
 * recognised on its own.
 */
#include "record/pagefilename.h"

#include <QRegularExpression>

QString PageNumberText(int page)
{
    // Width 3 pads with '0' on the left; a wider number keeps all its digits, 1000 -> "1000".
    return QStringLiteral("%1").arg(page, 3, 10, QLatin1Char('0'));
}

QString PageFileName(const QString &prefix, int page)
{
    return prefix + QLatin1Char('-') + PageNumberText(page);
}

namespace {
// More digits than this cannot be a page number (and would not fit a qint64).
constexpr int MaxSignificantDigits = 9;

std::optional<qint64> PageNumber(const QString &digits)
{
    qsizetype first = 0;
    // The last digit is never skipped, so "000" leaves "0" and parses as 0.
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
        ++first;
    // Only significant digits count: "0000000123" passes, "1234567890" (ten) is refused.
    if (digits.size() - first > MaxSignificantDigits)
        return std::nullopt;
    return digits.mid(first).toLongLong();
}

const QRegularExpression &PagePattern()
{
    // The greedy "(.+)" makes the last "-digits" the number: "A-B-007.pdf" gives {"A-B", 7}.
    static const QRegularExpression pattern(QStringLiteral("^(.+)-([0-9]{3,})\\.pdf$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}
}

std::optional<PageName> ParsePageName(const QString &fileName)
{
    const auto match = PagePattern().match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = PageNumber(match.captured(2));
    if (!number)
        return std::nullopt;
    return PageName{match.captured(1), *number};
}

bool LooksLikeRenamedPage(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.+-[0-9]{3,}\\[[^\\[\\]]*\\]\\.pdf$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

std::optional<PageName> QueuedPageName(const QString &rowName)
{
    static const QRegularExpression counter(QStringLiteral("\\[-?[0-9]+\\]$"));
    QString name = rowName;
    name.remove(counter);
    // The row name carries no extension, and the pattern requires one.
    return ParsePageName(name + QStringLiteral(".pdf"));
}
