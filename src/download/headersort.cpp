#include "download/headersort.h"

#include "base/prompter.h"
#include "base/showntext.h"
#include "download/downloadlist.h"

#include <QCoreApplication>

bool HeaderSort::sortByHeader(DownloadList &list, int column, bool downloadsRunning)
{
    if (downloadsRunning) {
        prompter().info(ShownText("HeaderSort", StopBeforeSortingText));
        return false;
    }
    m_order = m_order == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    // The list sorts sizes and percentages by their 12-digit zero-padded
    // numbers, which is the order of the padded rewrite; the shown texts
    // need no rewriting afterwards.
    list.sort(column, m_order);
    return true;
}
