#pragma once

#include <QString>

// The scheme and host of the search service, without a trailing "/": the
// "SearchServiceHost" setting, unless this run was given another one.
QString SearchServiceHost();
// A host for this run only (patentdl --search-host URL); nothing is stored.
// An empty text returns to the setting.
void SetSearchServiceHostForRun(const QString &host);

// The search window's start page: the host and "/?locale=en_EP".
QString SearchStartPage();

// The base address of Open Patent Services ("https://ops.epo.org/3.2"),
// without a trailing "/": the "OpsServiceHost" setting, unless this run was
// given another one (patentdl --ops-host URL).
QString OpsServiceHost();
void SetOpsServiceHostForRun(const QString &host);
