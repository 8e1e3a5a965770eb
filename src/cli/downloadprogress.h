#pragma once

#include <QString>

class DownloadList;

// The progress of "patentdl download" on standard error: a bar redrawn in
// place on a terminal, else the status line each time it changes.
class DownloadProgressLine
{
public:
    explicit DownloadProgressLine(const DownloadList &list);

    void update();
    // The last update; on a terminal the line is ended.
    void end();

private:
    const DownloadList &m_list;
    const bool m_terminal;
    QString m_last;
};
