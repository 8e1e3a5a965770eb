#pragma once

#include <Qt>
#include <QString>

class DownloadList;

inline const QString StopBeforeSortingText = QStringLiteral(QT_TRANSLATE_NOOP("HeaderSort", "停止下载后方可排序！"));

// Sorting the download list by a column header. The direction is one setting
// for the whole list and flips with every sort, so the first sort after the
// window opens is descending. Sizes and percentages sort by their numbers
// (a status text sorts as text among them) and keep the texts they showed.
// The list is not kept sorted: rows added later go to the end.
class HeaderSort
{
public:
    // Refused with "停止下载后方可排序！" while downloads run (the dispatcher
    // on or Busy): false, and the order stays.
    bool sortByHeader(DownloadList &list, int column, bool downloadsRunning);

    Qt::SortOrder lastOrder() const { return m_order; }

private:
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
