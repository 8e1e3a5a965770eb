/*
 * Reads the two pacing options of the search subcommands into PacingOptions, whose defaults come
 * from the stored search settings.
 */
#include "search/pacingoptions.h"

#include "search/searchsettings.h"

#include <cmath>

PacingOptions::PacingOptions()
    : timeoutSeconds(StoredAnalysisTimeoutSeconds())
    , delaySeconds(StoredRateLimitDelaySeconds())
{
}

bool ReadPacingOption(const QStringList &args, qsizetype &i, PacingOptions &pacing)
{
    const QString &arg = args.at(i);
    const bool timeout = arg == QLatin1String("--timeout");
    if (!timeout && arg != QLatin1String("--delay"))
        return false;
    bool ok = false;
    // ++i consumes the value even when it is bad; a missing value leaves ok false and so reports
    // the problem.
    const double value = i + 1 < args.size() ? args.at(++i).toDouble(&ok) : 0;
    if (!ok || !std::isfinite(value) || value < 0 || value > 24 * 3600) {
        pacing.valid = false;
        pacing.problem = QStringLiteral("%1 needs a number of seconds from 0 to 86400").arg(arg);
    } else if (timeout) {
        pacing.timeoutSeconds = value;
    } else {
        // Fractions are truncated: 2.9 becomes 2.
        pacing.delaySeconds = int(value); // whole seconds
    }
    return true;
}
