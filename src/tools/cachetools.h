#pragma once

#include "tools/cachelocations.h"

#include <functional>

class QWidget;

inline const QString CacheClearedText = QStringLiteral("IE缓存清空完毕！");

// Empties the browser caches: this profile's entries and every user's cache
// files (cookies and the caches' bookkeeping kept), and asks the running
// browser to forget its HTTP cache. Shows "IE缓存清空完毕！" when asked to.
void ClearBrowserCache(bool showMessage, const CacheLocations &locations = SystemCacheLocations());

// Wires the cache tools into the search and download windows' menus and
// the launcher's exit. Tests hand in caches of their own.
void InstallCacheTools(std::function<CacheLocations()> locations = SystemCacheLocations);
