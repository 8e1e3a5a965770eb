#pragma once

#include "tools/cachelocations.h"

#include <functional>

// Wires the cache tools into the search and download windows' menus and
// the launcher's exit. Tests hand in caches of their own.
void InstallCacheTools(std::function<CacheLocations()> locations = SystemCacheLocations);

// The per-patent join's entries in the download window's tools menu: the
// batch window and the check mark of the automatic join.
void InstallPageJoinEntries();
