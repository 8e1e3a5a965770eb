/*
 * Owns one download list, the scheduler that runs it, and a keeper made on the first keep call.
 * The destructor deletes the keeper and scheduler before the list they use.
 */
#include "download/downloadqueue.h"

#include "download/downloadlist.h"
#include "download/keptdownloadlist.h"
#include "download/scheduler.h"

DownloadQueue::DownloadQueue(DownloadClient *client, std::shared_ptr<const DownloadRules> rules, QObject *parent)
    : QObject(parent)
    , m_list(new DownloadList(this))
    , m_scheduler(new DownloadScheduler(*m_list, std::move(rules), this))
{
    m_scheduler->setDownloadClient(client);
}

DownloadQueue::~DownloadQueue()
{
    // The keeper and the engines use the list until they are gone.
    delete m_kept;
    m_kept = nullptr;
    delete m_scheduler;
    m_scheduler = nullptr;
}

KeptDownloadList &DownloadQueue::keep(const QString &path)
{
    if (!m_kept)
        m_kept = new KeptDownloadList(*m_list, path, this);
    return *m_kept;
}
