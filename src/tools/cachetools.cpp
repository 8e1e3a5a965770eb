#include "tools/cachetools.h"

#include "app/prompter.h"
#include "tools/cacheviewer.h"

void ClearBrowserCache(bool showMessage, const CacheLocations &locations)
{
    CacheViewer viewer(locations);
    viewer.clearEverything();
    if (showMessage)
        prompter().info(CacheClearedText);
}
