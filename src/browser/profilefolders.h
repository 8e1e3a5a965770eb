#pragma once

#include <QString>

// The name of the program's own browser profile.
QString BrowserProfileName();

// The profile's cache folder and, inside it, the folder of its HTTP cache.
// Known without creating the profile.
QString BrowserCachePath();
QString BrowserHttpCacheFolder();
