#pragma once

#include "tools/cachelocations.h"

class QWidget;

inline const QString CacheClearedText = QString::fromUtf8(QT_TRANSLATE_NOOP("CacheTools", "IE缓存清空完毕！"));

// Empties the browser caches: this profile's entries and every user's cache
// files (cookies and the caches' bookkeeping kept). Shows "IE缓存清空完毕！"
// when asked to.
//
// The running browser is not asked to clear its own cache: once done, the
// engine restarts its network context, which loses the cookies it has not
// yet written to disk (a login made moments before). It needs no telling:
// an entry whose files are gone is a miss, and the page is fetched again.
void ClearBrowserCache(bool showMessage, const CacheLocations &locations = SystemCacheLocations());
