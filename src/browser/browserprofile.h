#pragma once

#include <QString>

class QWebEngineProfile;

// The program's own persistent browser profile (cookies, cache), shared by
// every pane. Created on first use and kept until the process ends.
QWebEngineProfile *BrowserProfile();

// The profile's cache folder and, inside it, the folder of its HTTP cache.
// Known without creating the profile.
QString BrowserCachePath();
QString BrowserHttpCacheFolder();

// Call before the first pane exists: on the offscreen platform the engine
// renders without a GPU.
void PrepareBrowserEnvironment();
