/*
 * Stores each source's request rules in the rule book and any end rule by source name; runEndRule
 * finds the source that owns the ended row's address and runs its end rule.
 */
#include "download/downloadrules.h"

#include "download/autologin.h"
#include "download/downloadlist.h"

#include <QUrl>

void DownloadRules::addSource(SourceRules requests, DownloadEndRule atEnd)
{
    if (atEnd)
        m_endRules.insert(requests.name, std::move(atEnd));
    m_requests.add(std::move(requests));
}

void DownloadRules::runEndRule(DownloadList &list, const DownloadEnd &end) const
{
    if (m_endRules.isEmpty() || !list.isValidRow(end.row))
        return;
    const SourceRules *owner = m_requests.rulesFor(QUrl(list.at(end.row).key));
    if (!owner)
        return;
    if (const auto rule = m_endRules.constFind(owner->name); rule != m_endRules.constEnd())
        (*rule)(list, end);
}
