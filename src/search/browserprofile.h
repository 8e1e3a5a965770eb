#pragma once

class QWebEngineProfile;

// The program's own persistent browser profile (cookies, cache), shared by
// every pane. Created on first use and kept until the process ends.
QWebEngineProfile *BrowserProfile();

// Call before the first pane exists: on the offscreen platform the engine
// renders without a GPU.
void PrepareBrowserEnvironment();
