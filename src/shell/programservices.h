#pragma once

#include "download/ui/downloadwindow.h"
#include "search/ui/searchwindow.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class DownloadClient;
class DownloadQueue;
class DownloadRules;
class OpsConnection;
class OpsQuotaMeter;
class PatentList;

// What the composition root builds and owns for the windows and the command
// line: the Open Patent Services connection, the rules the downloads follow,
// the download queue each download window works on (made with the client
// whose cookies and User-Agent the downloads send) and the patent list each
// search window works on. One object for the whole run.
class ProgramServices final
{
public:
    // The client is asked for when a queue is built (null: no cookies).
    // The downloads follow the sources' rules given (none: HTTP's alone).
    using RulesOf = std::function<std::shared_ptr<const DownloadRules>(OpsConnection &ops)>;
    // The downloads follow the sources' rules that rulesOf makes over this
    // object's OPS connection (none: HTTP's rules alone).
    explicit ProgramServices(std::function<DownloadClient *()> downloadClient = {}, const RulesOf &rulesOf = {});
    ~ProgramServices();
    ProgramServices(const ProgramServices &) = delete;
    ProgramServices &operator=(const ProgramServices &) = delete;

    // The program's own, built at start.
    static ProgramServices &program();

    // The run's Open Patent Services connection: the one client whose token
    // the analysis, the searches and the downloads share.
    OpsConnection &ops() { return *m_ops; }
    // What the service's answers of the run say the account has spent,
    // shown in the status bar of every window made here.
    OpsQuotaMeter &opsQuota() { return *m_opsQuota; }
    // The rules every download of the run follows.
    const std::shared_ptr<const DownloadRules> &downloadRules() const { return m_rules; }

    // What the tools add to the windows' menus (the cache tools, the
    // per-patent join), filled in at start before the first window opens.
    fFileDownload::Tools &downloadWindowTools() { return m_downloadTools; }
    fPatentWebEuropean::CacheCommands &searchWindowCache() { return m_searchCache; }

    // A download window on a queue of its own, which this object keeps until
    // the window is gone: closing the window ends the queue with it.
    fFileDownload *newDownloadWindow();
    // A search window on a patent list of its own, kept likewise; it hands
    // its patents' pages to the download window's list.
    fPatentWebEuropean *newSearchWindow();

private:
    std::unique_ptr<OpsQuotaMeter> m_opsQuota;
    std::unique_ptr<OpsConnection> m_ops;
    std::function<DownloadClient *()> m_downloadClient;
    std::shared_ptr<const DownloadRules> m_rules;
    fFileDownload::Tools m_downloadTools;
    fPatentWebEuropean::CacheCommands m_searchCache;
    std::map<const QObject *, std::unique_ptr<DownloadQueue>> m_queues;
    std::map<const QObject *, std::unique_ptr<PatentList>> m_patentLists;
};
