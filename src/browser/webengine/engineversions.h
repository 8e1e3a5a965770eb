#pragma once

#include <QString>

// The browser engine the program runs with, and where its profile keeps its
// data, as the about box tells them.
struct BrowserEngineFacts
{
    QString webEngineVersion;
    QString chromiumVersion;
    QString profileFolder;
    QString cacheFolder;
};
BrowserEngineFacts CurrentBrowserEngineFacts();
