/*
 * Reads --timeout and --delay of the search subcommands into PacingOptions, whose defaults come
 * from the stored search settings. PacingCommandOptions gives the help entries; ReadPacingOptions
 * checks the given values and overwrites the defaults.
 */
#include "cli/pacingoptions.h"

#include "cli/commandline.h"
#include "search/searchsettings.h"

#include <cmath>

// Functions, not constants: the subcommands ask for the options while the
// program's statics are still being made.
namespace {
QString Timeout()
{
    return QStringLiteral("timeout");
}
QString Delay()
{
    return QStringLiteral("delay");
}
QString Seconds()
{
    return QStringLiteral("a number of seconds from 0 to 86400");
}
}

// The defaults are read from the stored settings each time a PacingOptions is made.
PacingOptions::PacingOptions()
    : timeoutSeconds(StoredAnalysisTimeoutSeconds())
    , delaySeconds(StoredRateLimitDelaySeconds())
{
}

QList<CommandOption> PacingCommandOptions()
{
    return {{Timeout(), QStringLiteral("S"),
             QStringLiteral("give a page S seconds to load (default: the search window's time-out)"), Seconds()},
            {Delay(), QStringLiteral("S"),
             QStringLiteral("pause S seconds, and one more, between pages (default: the search window's pause)"),
             Seconds()}};
}

QString ReadPacingOptions(const CommandLine &line, PacingOptions &pacing)
{
    // --timeout is checked first, so when both are wrong only --timeout is named.
    for (const QString &name : {Timeout(), Delay()}) {
        if (!line.isSet(name))
            continue;
        bool ok = false;
        const double value = line.value(name).toDouble(&ok);
        // NaN and infinities are rejected along with anything outside 0 to 86400 seconds.
        if (!ok || !std::isfinite(value) || value < 0 || value > 24 * 3600)
            return QStringLiteral("--%1 needs %2").arg(name, Seconds());
        if (name == Timeout())
            pacing.timeoutSeconds = value;
        else
            pacing.delaySeconds = int(value); // whole seconds
    }
    return {};
}
