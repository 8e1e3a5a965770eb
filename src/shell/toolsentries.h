#pragma once

#include "tools/cachelocations.h"

#include <functional>

class ProgramServices;

// Wires the cache tools into the menus of the search and download windows
// the services make, and into the launcher's exit. Tests hand in caches of
// their own.
void InstallCacheTools(ProgramServices &services, std::function<CacheLocations()> locations = SystemCacheLocations);

// The per-patent join's entries in the tools menu of the download windows
// the services make: the batch window and the check mark of the automatic
// join.
void InstallPageJoinEntries(ProgramServices &services);
