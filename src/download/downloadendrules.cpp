/*
 * Holds one process-wide download-end rule, which each Set call replaces. Run does nothing while
 * none is installed.
 */
#include "download/downloadendrules.h"

#include "download/autologin.h"

namespace {
DownloadEndRule &installed()
{
    static DownloadEndRule rule;
    return rule;
}
}

void SetDownloadEndRule(DownloadEndRule rule)
{
    installed() = std::move(rule);
}

void RunDownloadEndRule(DownloadList &list, const DownloadEnd &end)
{
    if (installed())
        installed()(list, end);
}
