#pragma once

#include "browser/profilefolders.h"

#include <QString>

class QWebEngineProfile;

// The program's own persistent browser profile (cookies, cache), shared by
// every pane. Created on first use and kept until the process ends.
QWebEngineProfile *BrowserProfile();

// Its folders: browser/profilefolders.h.

// Call before the first pane exists: on the offscreen platform the engine
// renders without a GPU.
void PrepareBrowserEnvironment();
