#pragma once

#include "download/downloadlist.h"

#include <QPersistentModelIndex>
#include <QPointer>

// The row a running download works on, followed through moves and removals
// of other rows. When the row itself has left the list, row() is -1 and the
// engine's writes to it are dropped; they never land on whatever row took
// its place.
class RowRef
{
public:
    RowRef() = default;
    RowRef(DownloadList &list, int row)
        : m_list(&list)
    {
        if (list.isValidRow(row)) {
            m_index = QPersistentModelIndex(list.index(row, 0));
            m_key = list.at(row).key;
        }
    }

    int row() const
    {
        if (!m_list)
            return -1;
        if (m_index.isValid())
            return m_index.row();
        if (m_key.isEmpty())
            return -1;
        // A reset of the whole model (a large removal) forgets every index;
        // the Key finds the row again if it is still downloading.
        const int found = m_list->rowOfKey(m_key);
        if (found < 0 || m_list->at(found).state != DownloadState::Downloading)
            return -1;
        m_index = QPersistentModelIndex(m_list->index(found, 0));
        return found;
    }

    bool isSet() const { return m_list != nullptr; }
    void clear() { *this = RowRef(); }

private:
    QPointer<DownloadList> m_list;
    mutable QPersistentModelIndex m_index;
    QString m_key;
};
