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

// Asks the profile to drop its HTTP cache so the running browser forgets
// what was deleted. Does nothing when no pane has made the profile yet (a
// tidying step must not start the engine). The request completes on its
// own; nothing waits for it.
void ClearBrowserHttpCache();

// Call before the first pane exists: on the offscreen platform the engine
// renders without a GPU.
void PrepareBrowserEnvironment();
