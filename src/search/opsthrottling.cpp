/*
 * Parses the service's throttling, Retry-After and rejection headers into values the pacing reads,
 * and maps request paths to the service names used by the throttling header.
 */
#include "search/opsthrottling.h"

#include <QRegularExpression>

std::optional<OpsThrottling> ParseOpsThrottling(const QByteArray &header)
{
    // A state word, then a parenthesised list; the greedy group takes everything up to the last
    // closing parenthesis.
    static const QRegularExpression shape(QStringLiteral("^\\s*([A-Za-z-]+)\\s*\\((.*)\\)\\s*$"));
    static const QRegularExpression entry(
        QStringLiteral("^\\s*([A-Za-z-]+)\\s*=\\s*([A-Za-z]+)\\s*:\\s*(\\d{1,9})\\s*$"));
    const auto match = shape.match(QString::fromLatin1(header));
    if (!match.hasMatch())
        return std::nullopt;
    OpsThrottling result;
    result.systemState = match.captured(1).toLower();
    // Empty entries are skipped, so "idle ()" parses to a state with no services.
    const QStringList parts = match.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const auto e = entry.match(part);
        // One bad entry rejects the whole header, so partial lights are never applied.
        if (!e.hasMatch())
            return std::nullopt;
        const QString colour = e.captured(2).toLower();
        OpsServiceState state;
        if (colour == QLatin1String("green"))
            state.colour = OpsColour::Green;
        else if (colour == QLatin1String("yellow"))
            state.colour = OpsColour::Yellow;
        else if (colour == QLatin1String("red"))
            state.colour = OpsColour::Red;
        else if (colour == QLatin1String("black"))
            state.colour = OpsColour::Black;
        else
            return std::nullopt;
        // At most nine digits, so toInt cannot overflow.
        state.requestsPerMinute = e.captured(3).toInt();
        // Names are lowercased; a repeated name keeps its last entry.
        result.services.insert(e.captured(1).toLower(), state);
    }
    return result;
}

QString OpsServiceOf(const QString &path)
{
    const qsizetype at = path.indexOf(QLatin1String("/rest-services/"));
    // 15 is the length of "/rest-services/"; without that marker the whole path is matched.
    const QString rest = at >= 0 ? path.mid(at + 15) : path;
    // Search and images are tested before the general published-data/ prefix, so they are not
    // counted as retrieval.
    if (rest.startsWith(QLatin1String("published-data/search")))
        return QStringLiteral("search");
    if (rest.startsWith(QLatin1String("published-data/images")))
        return QStringLiteral("images");
    if (rest.startsWith(QLatin1String("published-data/")))
        return QStringLiteral("retrieval");
    if (rest.startsWith(QLatin1String("family/")) || rest.startsWith(QLatin1String("legal/")))
        return QStringLiteral("inpadoc");
    return QStringLiteral("other");
}

std::optional<qint64> ParseOpsRetryAfterMs(const QByteArray &value)
{
    // Only plain digits, at most 18 so they fit a qint64, are accepted; a date form yields
    // nullopt.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    const QString text = QString::fromLatin1(value).trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    constexpr qint64 hourMs = 3600LL * 1000;
    return std::min(text.toLongLong(), hourMs);
}

OpsQuota OpsQuotaFromRejection(const QByteArray &reason)
{
    // Week is tested first, so a reason naming both counts as the weekly quota.
    if (reason.contains("RegisteredQuotaPerWeek"))
        return OpsQuota::WeekSpent;
    if (reason.contains("IndividualQuotaPerHour"))
        return OpsQuota::HourSpent;
    return OpsQuota::NotSpent;
}
