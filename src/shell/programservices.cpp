#include "shell/programservices.h"

#include "browser/webengine/browserclient.h"
#include "download/downloadqueue.h"
#include "download/ui/downloadwindow.h"

ProgramServices::ProgramServices(std::function<DownloadClient *()> downloadClient)
    : m_downloadClient(std::move(downloadClient))
{
}

ProgramServices::~ProgramServices()
{
    // Windows still open at the end are gone before their queues.
    for (auto &[window, queue] : m_queues)
        QObject::disconnect(window, nullptr, queue.get(), nullptr);
}

ProgramServices &ProgramServices::program()
{
    // The downloads send the browser profile's cookies and User-Agent. Kept
    // until the process ends, as the windows that use it are.
    static auto *services = new ProgramServices(BrowserDownloadClient);
    return *services;
}

fFileDownload *ProgramServices::newDownloadWindow()
{
    auto queue = std::make_unique<DownloadQueue>(m_downloadClient ? m_downloadClient() : nullptr);
    auto *window = new fFileDownload(*queue);
    DownloadQueue *kept = queue.get();
    m_queues.emplace(window, std::move(queue));
    QObject::connect(window, &QObject::destroyed, kept, [this, window] { m_queues.erase(window); });
    return window;
}
