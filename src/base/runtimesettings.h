#pragma once

#include <QString>

// Settings that several windows share while the program runs. Plain values
// with no change notification: a window copies them into its controls when it
// loads.
struct RuntimeSettings
{
    qint16 downloadMode = 0; // 1 single-connection, 2 parallel; 0 until loaded
    qint16 proxyEnabled = 0;
    QString proxyHost;
    QString proxyPort;
    double maxFileSizeMB = 0;
    // A body that brings fewer bytes than this in any 120 s after its
    // headers fails as stalled; 0: only a body that stops altogether does.
    qint64 stallMinimumBytes = 1024;
    QString saveFolder;
    bool saveFolderCancelled = false;

    // Launcher load: the size limit only.
    void loadMaxFileSize();
    // Download window load: mode, proxy and size limit.
    void loadForDownloadWindow();
};

RuntimeSettings &Runtime();

enum class DuplicatePolicy { Skip, Overwrite, Rename };

// Stored as the caption of the chosen option; anything unknown is rename.
DuplicatePolicy DuplicatePolicyFromText(const QString &stored);
QString DuplicatePolicyCaption(DuplicatePolicy policy);
DuplicatePolicy LoadDuplicatePolicy();
void StoreDuplicatePolicy(DuplicatePolicy policy);
