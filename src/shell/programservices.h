#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class DownloadClient;
class DownloadQueue;
class DownloadRules;
class PatentList;
class fFileDownload;
class fPatentWebEuropean;

// What the composition root builds and owns for the windows: the download
// queue each download window works on, made with the client whose cookies
// and User-Agent the downloads send, and the patent list each search window
// works on. One object for the whole run.
class ProgramServices final
{
public:
    // The client is asked for when a queue is built (null: no cookies).
    // The downloads follow the sources' rules given (none: HTTP's alone).
    explicit ProgramServices(std::function<DownloadClient *()> downloadClient = {},
                             std::shared_ptr<const DownloadRules> rules = {});
    ~ProgramServices();
    ProgramServices(const ProgramServices &) = delete;
    ProgramServices &operator=(const ProgramServices &) = delete;

    // The program's own, built at start.
    static ProgramServices &program();

    // A download window on a queue of its own, which this object keeps until
    // the window is gone: closing the window ends the queue with it.
    fFileDownload *newDownloadWindow();
    // A search window on a patent list of its own, kept likewise; it hands
    // its patents' pages to the download window's list.
    fPatentWebEuropean *newSearchWindow();

private:
    std::function<DownloadClient *()> m_downloadClient;
    std::shared_ptr<const DownloadRules> m_rules;
    std::map<const QObject *, std::unique_ptr<DownloadQueue>> m_queues;
    std::map<const QObject *, std::unique_ptr<PatentList>> m_patentLists;
};
