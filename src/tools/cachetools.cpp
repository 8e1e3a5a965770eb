#include "tools/cachetools.h"

#include "app/prompter.h"
#include "tools/cacheviewer.h"

#include <QCoreApplication>

void ClearBrowserCache(bool showMessage, const CacheLocations &locations)
{
    CacheViewer viewer(locations);
    viewer.clearEverything();
    if (showMessage)
        prompter().info(QCoreApplication::translate("CacheTools", CacheClearedText.toUtf8().constData()));
}
