/*
 * Clears the caches through a window-less viewer: lists this profile's entries and deletes them,
 * then does the same for every user's cache files.
 */
#include "tools/cachetools.h"

#include "base/prompter.h"
#include "base/showntext.h"
#include "tools/cacheviewer.h"

#include <QCoreApplication>

void ClearBrowserCache(bool showMessage, const CacheLocations &locations)
{
    CacheViewer viewer(locations);
    viewer.clearEverything();
    if (showMessage)
        prompter().info(ShownText("CacheTools", CacheClearedText));
}
