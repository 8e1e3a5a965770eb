/*
 * Shows download progress on standard error by reading the list's counters on each update(). On a
 * terminal it redraws a 30-character bar in place. Elsewhere it prints the counters' text only
 * when that text has changed, so redirected output gets no repeated lines. end() makes one last
 * update and, on a terminal, ends the line.
 */
#include "cli/downloadprogress.h"

#include "cli/subcommands.h"
#include "download/downloadlist.h"

#include <cstdio>
#include <unistd.h>

DownloadProgressLine::DownloadProgressLine(const DownloadList &list)
    : m_list(list)
    , m_terminal(::isatty(::fileno(stderr)) != 0)
{
}

void DownloadProgressLine::update()
{
    const DownloadList::Counters counters = m_list.countStates();
    if (!m_terminal) {
        const QString text = DownloadList::CountersText(counters);
        if (text != m_last)
            PrintErr(text);
        m_last = text;
        return;
    }
    constexpr int Width = 30;
    const int finished = counters.done + counters.failed;
    // Done and failed both count as finished, and integer division rounds down: 7 of 20 finished
    // gives 7*30/20 = 10 '#'. An empty list draws a full bar instead of dividing by zero.
    const int filled = counters.total > 0 ? finished * Width / counters.total : Width;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(Width - filled, QLatin1Char('-'));
    const QString line = QStringLiteral("\r[%1] %2/%3 done, %4 failed, %5 running ")
                             .arg(bar)
                             .arg(counters.done)
                             .arg(counters.total)
                             .arg(counters.failed)
                             .arg(counters.downloading);
    // No newline here: the leading \r lets the next update overwrite this line, and the flush
    // shows it at once.
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

void DownloadProgressLine::end()
{
    update();
    if (m_terminal)
        std::fputs("\n", stderr);
}
