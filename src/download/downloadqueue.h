#pragma once

#include <QObject>
#include <QString>

#include <memory>

class DownloadClient;
class DownloadList;
class KeptDownloadList;
class DownloadRules;
class DownloadScheduler;

// What the download manager works on: the list, the scheduler with its
// engines, and once asked for, the kept list with its reservation journal.
// The composition root builds one for each download window and lets it go
// when that window is gone; the command line builds one for a run. Windows
// and commands drive it; none of them owns it.
class DownloadQueue final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadQueue)
public:
    // The downloads send the client's cookies and User-Agent; without one
    // they send no cookies.
    // The downloads follow the sources' rules given (none: HTTP's alone).
    explicit DownloadQueue(DownloadClient *client = nullptr, std::shared_ptr<const DownloadRules> rules = {},
                           QObject *parent = nullptr);
    ~DownloadQueue() override;

    DownloadList &list() const { return *m_list; }
    DownloadScheduler &scheduler() const { return *m_scheduler; }

    // Keeps the list in the file at path from now on (once; later calls
    // return the same keeper).
    KeptDownloadList &keep(const QString &path);
    // The keeper, or null while the list is not kept.
    KeptDownloadList *kept() const { return m_kept; }

private:
    DownloadList *m_list;
    DownloadScheduler *m_scheduler;
    KeptDownloadList *m_kept = nullptr;
};
