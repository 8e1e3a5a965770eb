#pragma once

#include "base/runtimesettings.h"

#include <QString>
#include <QStringList>

#include <optional>

class CommandLine;

// The choices of "patentdl download", each defaulting to the settings
// store's default (the settings themselves are not read).
struct DownloadOptions
{
    QString folder;
    int mode = 2;
    int threads = 3;
    int interval = 0;
    DuplicatePolicy policy = DuplicatePolicy::Rename;
    double maxSizeMB = 10;
    QString proxyHost;
    QString proxyPort;
    int redownload = -1; // -1: off
    bool stopAfterErrors = false;
    QString listFile;
    QStringList urls;
    QString cookieFile;
    std::optional<QString> userAgent;
    QString caCertificateFile;
};

// Takes the options and addresses from the line; empty, else which argument
// is wrong and why.
QString ParseDownloadOptions(const CommandLine &line, DownloadOptions &options);
