#include "shell/programservices.h"

#include "browser/webengine/browserclient.h"
#include "download/downloadqueue.h"
#include "download/ui/downloadwindow.h"
#include "search/analyser.h"
#include "search/opsconnection.h"
#include "search/opsquota.h"
#include "search/patentlist.h"
#include "search/ui/opsquotalabel.h"
#include "search/ui/searchwindow.h"
#include "shell/handofftarget.h"
#include "shell/opswiring.h"

#include <QPointer>

namespace {
// A window's own object goes once the window is wholly gone: its children,
// destroyed after it says so, may still use it.
template <typename Kept> void letGo(std::map<const QObject *, std::unique_ptr<Kept>> &kept, const QObject *window)
{
    const auto it = kept.find(window);
    if (it == kept.end())
        return;
    it->second.release()->deleteLater();
    kept.erase(it);
}
}

ProgramServices::ProgramServices(std::function<DownloadClient *()> downloadClient, const RulesOf &rulesOf)
    : m_opsQuota(std::make_unique<OpsQuotaMeter>())
    , m_ops(std::make_unique<OpsConnection>())
    , m_downloadClient(std::move(downloadClient))
    , m_rules(rulesOf ? rulesOf(*m_ops) : nullptr)
{
    m_ops->setQuotaMeter(m_opsQuota.get());
}

ProgramServices::~ProgramServices()
{
    // Windows still open at the end are gone before their queues.
    for (auto &[window, queue] : m_queues)
        QObject::disconnect(window, nullptr, queue.get(), nullptr);
    for (auto &[window, patents] : m_patentLists)
        QObject::disconnect(window, nullptr, patents.get(), nullptr);
}

ProgramServices &ProgramServices::program()
{
    // The downloads send the browser profile's cookies and User-Agent and
    // follow the rules of every source the program knows. Kept until the
    // process ends, as the windows that use it are.
    static auto *services = new ProgramServices(BrowserDownloadClient, ProgramDownloadRules);
    return *services;
}

fFileDownload *ProgramServices::newDownloadWindow()
{
    auto queue = std::make_unique<DownloadQueue>(m_downloadClient ? m_downloadClient() : nullptr, m_rules);
    auto *window = new fFileDownload(*queue, m_downloadTools);
    AddOpsQuotaLabel(*window, *m_opsQuota);
    DownloadQueue *kept = queue.get();
    m_queues.emplace(window, std::move(queue));
    QObject::connect(window, &QObject::destroyed, kept, [this, window] { letGo(m_queues, window); });
    return window;
}

fPatentWebEuropean *ProgramServices::newSearchWindow()
{
    auto patents = std::make_unique<PatentList>();
    auto *window = new fPatentWebEuropean(
        *patents, [] { return &DownloadListForHandOff(); }, m_searchCache);
    window->analyser().opsClient = [this] { return m_ops->client(); };
    AddOpsQuotaLabel(*window, *m_opsQuota);
    m_ops->onWaitText([guard = QPointer<fPatentWebEuropean>(window)](const QString &text) {
        if (guard)
            guard->showOpsWait(text);
    });
    PatentList *kept = patents.get();
    m_patentLists.emplace(window, std::move(patents));
    QObject::connect(window, &QObject::destroyed, kept, [this, window] { letGo(m_patentLists, window); });
    return window;
}
