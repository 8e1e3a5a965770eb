/*
 * Carries out the download list's row commands on a DownloadList: selecting, shuffling, removing,
 * clearing, deleting files, cancelling, opening, copying names and checking files. Commands that
 * rearrange or remove rows first ask DownloadsActive through refusedWhileActive and return -1
 * after telling the user. The row commands return early for an invalid row index, and user-facing
 * errors go through prompter(). Loops that modify rows re-check list.count() on each step, so a
 * list that gets shorter meanwhile ends the loop instead of being read past its end. File paths
 * always come from TargetPath of the row.
 */
#include "download/listcommands.h"

#include "base/eventwait.h"
#include "base/folders.h"
#include "base/prompter.h"
#include "base/showntext.h"
#include "download/downloadlist.h"
#include "download/downloadsactive.h"
#include "download/filetypecommands.h"
#include "download/requeue.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
bool doneOrFailed(const DownloadItem &item)
{
    return item.state == DownloadState::Done || item.state == DownloadState::Failed;
}

// Returns true after showing the message; its text is looked up in the FileTypeCommands context,
// not ListCommands.
bool refusedWhileActive(const DownloadsActive &active)
{
    if (!active.downloadsActive())
        return false;
    prompter().info(ShownText("FileTypeCommands", StopDownloadsFirstText));
    return true;
}

// Empties only the three progress columns; State, Type, Key and the rest stay.
void emptyProgress(DownloadItem &item)
{
    item.size.clear();
    item.received.clear();
    item.percent.clear();
}
}

void SelectAllRows(DownloadList &list, bool selected)
{
    const int rows = list.count();
    for (int row = 0; row < rows; ++row)
        list.setSelected(row, selected);
}

int ShuffleList(DownloadList &list, bool announce, QRandomGenerator *random)
{
    // A null generator means the global one.
    QRandomGenerator &generator = random ? *random : *QRandomGenerator::global();
    const int rows = list.count();
    // Each step takes a uniformly random row among those not yet moved and
    // appends it, so the moved rows form a uniform random ordered sample and
    // the rest keep their order at the top. The sample is drawn by a partial
    // Fisher-Yates pass and applied as one reorder, so a long list is
    // redrawn once instead of once per row.
    const int moved = std::min(rows, ShuffleMoveLimit);
    // pool starts as the row indexes 0..rows-1; after the loop its first moved entries are the
    // picked rows, in pick order.
    std::vector<int> pool(static_cast<size_t>(rows));
    std::iota(pool.begin(), pool.end(), 0);
    std::vector<bool> taken(size_t(rows), false);
    for (int i = 0; i < moved; ++i) {
        // bounded(rows - i) yields 0..rows-i-1, so pick lies in [i, rows), among the rows not yet
        // picked. With rows 0, moved is 0 and bounded is never called.
        const int pick = i + int(generator.bounded(rows - i));
        std::swap(pool[size_t(i)], pool[size_t(pick)]);
        // taken is indexed by the original row, so the next loop can keep the unpicked rows in
        // their order.
        taken[size_t(pool[size_t(i)])] = true;
    }
    std::vector<int> order;
    order.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        if (!taken[size_t(row)])
            order.push_back(row);
    }
    // Example: rows 0..4 with picks 3 then 0 give order 1, 2, 4, 3, 0.
    order.insert(order.end(), pool.begin(), pool.begin() + moved);
    // An empty list is left untouched, yet the announcement below still shows.
    if (moved > 0) {
        list.reorder(order);
        // The moved rows now fill the last moved positions; only they are unselected, and the rows
        // at the top keep their selection.
        for (int row = rows - moved; row < rows; ++row)
            list.setSelected(row, false);
    }
    if (announce)
        prompter().info(ShownText("ListCommands", ShuffleDoneText));
    return moved;
}

int ShuffleCommand(DownloadList &list, const DownloadsActive &active, QRandomGenerator *random)
{
    if (refusedWhileActive(active))
        return -1;
    return ShuffleList(list, true, random);
}

int RemoveRowsCommand(DownloadList &list, const DownloadsActive &active, RemoveWhat what)
{
    if (refusedWhileActive(active))
        return -1;
    // removeRowsWhere's count is returned as the number removed.
    return list.removeRowsWhere([what](const DownloadItem &item) {
        switch (what) {
        case RemoveWhat::Selected:
            return item.selected;
        case RemoveWhat::Failed:
            return item.state == DownloadState::Failed;
        case RemoveWhat::Done:
            return item.state == DownloadState::Done;
        }
        // Reached only for a value outside the enum; such a value removes nothing.
        return false;
    });
}

int ClearListCommand(DownloadList &list, const DownloadsActive &active)
{
    if (refusedWhileActive(active))
        return -1;
    // The question is asked even for an empty list; No leaves the list as it is and returns 0.
    if (!prompter().ask(ShownText("ListCommands", ClearListQuestionText)))
        return 0;
    const int rows = list.count();
    list.clear();
    return rows;
}

int DeleteFilesCommand(DownloadList &list, DeleteFilesWhat what)
{
    ProcessPendingEvents();
    int reset = 0;
    const int rows = list.count();
    for (int row = 0; row < rows && row < list.count(); ++row) {
        const DownloadItem &item = list.at(row);
        // WebPages takes web-page or XML rows that are done or failed; Failed takes every failed
        // row of any type.
        const bool take = what == DeleteFilesWhat::WebPages ? IsWebPageOrXmlType(item.type) && doneOrFailed(item)
                                                            : item.state == DownloadState::Failed;
        if (!take)
            continue;
        // Progress is emptied and the file deleted, but State stays, so a done web page stays
        // done.
        list.modify(row, emptyProgress);
        DeleteRowFile(list, row);
        ++reset;
    }
    return reset;
}

int CancelSelectedCommand(DownloadList &list, bool busy)
{
    ProcessPendingEvents();
    // The busy check comes after pending events were handled, and refuses before any row changes.
    if (busy) {
        prompter().error(ShownText("ListCommands", CannotCancelWhileBusyText));
        return -1;
    }
    int cancelled = 0;
    const int rows = list.count();
    for (int row = 0; row < rows && row < list.count(); ++row) {
        const DownloadItem &item = list.at(row);
        // Only selected rows that are still waiting fail; selected rows in any other state are
        // left.
        if (item.selected && item.state == DownloadState::Waiting) {
            list.setState(row, DownloadState::Failed);
            ++cancelled;
        }
    }
    return cancelled;
}

void OpenRowFileCommand(const DownloadList &list, int row, const RowOpeners &openers)
{
    if (!list.isValidRow(row))
        return;
    const QString path = TargetPath(list.at(row));
    if (!FileExists(path)) {
        prompter().error(ShownText("ListCommands", RowFileMissingText));
        return;
    }
    openers.openFile(path);
}

void OpenRowFolderCommand(const DownloadList &list, int row, const RowOpeners &openers)
{
    if (!list.isValidRow(row))
        return;
    const DownloadItem &item = list.at(row);
    // A missing folder is an error; a folder without the file opens the folder itself; otherwise
    // the file is revealed, and a false from reveal shows an error.
    if (!FolderExists(item.folder)) {
        prompter().error(ShownText("ListCommands", FolderMissingText));
        return;
    }
    const QString path = TargetPath(item);
    if (!FileExists(path)) {
        openers.openFolder(item.folder);
        return;
    }
    if (!openers.reveal(path))
        prompter().error(ShownText("ListCommands", RevealFailedText));
}

void OpenRowInEditorCommand(const DownloadList &list, int row, const RowOpeners &openers)
{
    if (!list.isValidRow(row))
        return;
    const QString path = TargetPath(list.at(row));
    if (!FileExists(path)) {
        prompter().error(ShownText("ListCommands", RowFileMissingText));
        return;
    }
    // A file of exactly TextEditorSizeLimit bytes still opens; one byte more is refused.
    if (QFileInfo(path).size() > TextEditorSizeLimit) {
        prompter().error(ShownText("ListCommands", FileTooBigForEditorText));
        return;
    }
    openers.openInEditor(path);
}

void CopyRowNameCommand(const DownloadList &list, int row)
{
    if (!list.isValidRow(row))
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Cleared first so the clipboard holds the name alone.
    clipboard->clear();
    clipboard->setText(list.at(row).name);
}

int CheckFilesExistCommand(DownloadList &list)
{
    int missing = 0;
    const int rows = list.count();
    for (int row = 0; row < rows && row < list.count(); ++row) {
        if (FileExists(TargetPath(list.at(row))))
            continue;
        // Only Percent is set to the missing mark; State is kept, and rows whose file exists keep
        // their Percent.
        list.setPercent(row, RowText::Missing);
        ++missing;
    }
    return missing;
}

void RowDoubleClicked(DownloadList &list, int row, const RowOpeners &openers)
{
    if (!list.isValidRow(row))
        return;
    const DownloadItem &item = list.at(row);
    // Done rows open their file; failed rows have their file deleted and go back to waiting with
    // progress emptied; other states are let be.
    if (item.state == DownloadState::Done) {
        const QString path = TargetPath(item);
        if (FileExists(path))
            openers.openFile(path);
        else
            prompter().error(ShownText("Shell", FileMissingText));
    } else if (item.state == DownloadState::Failed) {
        DeleteRowFile(list, row);
        list.modify(row, [](DownloadItem &changed) {
            changed.state = DownloadState::Waiting;
            emptyProgress(changed);
        });
    }
}

QString RowClickedStatus(const DownloadList &list, int row)
{
    if (!list.isValidRow(row))
        return {};
    const QString path = TargetPath(list.at(row));
    // Empty both for an invalid row and for a row whose file is gone.
    return FileExists(path) ? path : QString();
}
