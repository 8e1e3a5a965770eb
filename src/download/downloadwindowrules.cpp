/*
 * Derives the download window's screen-free rules from plain inputs: the row-count label, whether
 * closing must ask first, which context-menu entries are enabled, and a twip layout. The layout is
 * built top-down: the strip, then the list directly beneath it, then the login panel equal to the
 * list, and finally its pane inset inside it.
 */
#include "download/downloadwindowrules.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
constexpr int EdgeTwips = 20;
constexpr int NarrowerTwips = 300;
constexpr int BottomAllowanceTwips = 140;
constexpr int PaneInsetTwips = 40;
}

QString ListCountText(int rows)
{
    return QCoreApplication::translate("DownloadToolbar", "%n条", nullptr, rows);
}

bool CloseNeedsQuestion(bool clientExecuting, int downloaderSlots, bool listFinished, bool dispatcherOn)
{
    // One downloader slot alone does not make the window busy; two or more does.
    return clientExecuting || downloaderSlots > 1 || !listFinished || dispatcherOn;
}

ContextMenuEnabling ContextMenuFor(bool busy, bool dispatcherOn)
{
    ContextMenuEnabling enabling;
    // Clear and stop are always opposite, so exactly one of them is enabled.
    enabling.clearEnabled = !busy && !dispatcherOn;
    enabling.stopEnabled = busy || dispatcherOn;
    return enabling;
}

DownloadLayout ComputeDownloadLayout(const DownloadLayoutInput &in)
{
    DownloadLayout layout;
    // For example, a 9000-wide window gives 8700; anything under 300 wide gives 0.
    const int width = std::max(in.windowWidth - NarrowerTwips, 0);
    layout.strip = QRect(EdgeTwips, EdgeTwips, width, in.stripHeight);
    const int listTop = layout.strip.y() + layout.strip.height();
    // For example, with height 6000, a strip of 400 at top 20 (listTop 420), status 300, caption
    // 360 and menu 240, this gives 6000-420-300-360-240-140 = 4540; negatives clamp to 0.
    const int listHeight = in.windowHeight - listTop - in.statusBarHeight - in.captionHeight - in.menuBarHeight
        - BottomAllowanceTwips;
    layout.list = QRect(EdgeTwips, listTop, width, std::max(listHeight, 0));
    layout.loginPanel = layout.list;
    // With list height 4540 and loginPaneTop 200, the pane is 4540-40-200 = 4300 high.
    layout.loginPane = QRect(0, in.loginPaneTop, std::max(width - PaneInsetTwips, 0),
                             std::max(layout.list.height() - PaneInsetTwips - in.loginPaneTop, 0));
    return layout;
}
