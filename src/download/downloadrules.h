#pragma once

#include "net/sourcerules.h"

#include <QHash>
#include <QString>

#include <functional>

class DownloadList;
struct DownloadEnd;

// A source's rule where one of its downloads ends (the OPS service's quota
// and token answers), run by the scheduler after the engines' own end.
using DownloadEndRule = std::function<void(DownloadList &list, const DownloadEnd &end)>;

// What the sources of rows bring to the downloads: each source's request
// rules and its end rule. Built once where the program is put together (the
// command line builds its own for a run) and handed to the schedulers, which
// pass the request rules on to the pacing and the engines. Empty (as tests
// make it by default), the downloads follow HTTP's rules alone.
class DownloadRules
{
public:
    void addSource(SourceRules requests, DownloadEndRule atEnd = {});
    const SourceRuleBook &requests() const { return m_requests; }
    // The end rule of the source that owns the row's address, if any.
    void runEndRule(DownloadList &list, const DownloadEnd &end) const;

private:
    SourceRuleBook m_requests;
    QHash<QString, DownloadEndRule> m_endRules; // by source name
};
