#include "tools/cachetools.h"

#include "app/mainwindows.h"
#include "app/prompter.h"
#include "download/downloadwindow.h"
#include "search/searchwindow.h"
#include "tools/cacheviewer.h"
#include "tools/cachewindow.h"

void ClearBrowserCache(bool showMessage, const CacheLocations &locations)
{
    CacheViewer viewer(locations);
    viewer.clearEverything();
    if (showMessage)
        prompter().info(CacheClearedText);
}

void InstallCacheTools(std::function<CacheLocations()> locations)
{
    const auto clear = [locations](QWidget *) { ClearBrowserCache(true, locations()); };
    const auto view = [locations](QWidget *owner) {
        fIEcache viewer(locations(), owner);
        viewer.exec();
    };
    fPatentWebEuropean::setCacheCommands({view, clear});
    fFileDownload::setClearCacheCommand(clear);
    MainWindows::instance().addExitStep([locations] { ClearBrowserCache(false, locations()); });
}
