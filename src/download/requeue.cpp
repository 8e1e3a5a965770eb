/*
 * Puts done or failed rows of the download list back into the waiting state. Each command hands
 * requeueWhere a row filter, and requeueWhere applies RequeueRow to every row that passes.
 * RequeueRow first deletes the file the row recorded as written, then resets its state and text
 * fields and rotates its Key. AutoRedownload picks one of these passes, or the failed and web-page
 * passes in turn, by position.
 */
#include "download/requeue.h"

#include "base/folders.h"
#include "base/prompter.h"
#include "download/downloadlist.h"
#include "download/numerictext.h"
#include "download/urlalternatives.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {
bool doneOrFailed(const DownloadItem &item)
{
    return item.state == DownloadState::Done || item.state == DownloadState::Failed;
}

int requeueWhere(DownloadList &list, bool alwaysXxx, const std::function<bool(const DownloadItem &)> &take)
{
    int queued = 0;
    const int count = list.count();
    // The live count is checked on each pass as well as the count taken at the start, so a list
    // that shrinks during the walk ends the loop before a row past its end is read.
    for (int row = 0; row < count && row < list.count(); ++row) {
        if (!take(list.at(row)))
            continue;
        RequeueRow(list, row, alwaysXxx);
        ++queued;
    }
    return queued;
}

QString withoutCommas(QString text)
{
    return text.remove(QLatin1Char(','));
}
}

void DeleteRowFile(DownloadList &list, int row)
{
    // A row with no recorded written path has nothing of its own to delete; only the recorded path
    // is ever touched.
    if (!list.isValidRow(row) || list.at(row).written.isEmpty())
        return;
    const QString path = list.at(row).written;
    // A link put in its place is removed itself, never its target.
    const QFileInfo file(path);
    // A directory or a missing path is left in place; the recorded path is forgotten either way.
    if (file.isSymLink() || file.isFile())
        QFile::remove(path);
    list.modify(row, [](DownloadItem &item) { item.written.clear(); });
}

void RequeueRow(DownloadList &list, int row, bool alwaysXxx)
{
    if (!list.isValidRow(row))
        return;
    // The file goes first, while written still holds its path, because the row is reset
    // afterwards.
    DeleteRowFile(list, row);
    list.modify(row, [&](DownloadItem &item) {
        item.state = DownloadState::Waiting;
        // Other types keep their value unless the caller forces the change.
        if (alwaysXxx || IsWebPageType(item.type))
            item.type = RowText::RequeuedWebPage;
        item.size.clear();
        item.received.clear();
        item.percent.clear();
    });
    list.setKey(row, 对调url(list.at(row).key)); // refused when another row has it
}

int RequeueSelected(DownloadList &list)
{
    return requeueWhere(list, false, [](const DownloadItem &item) { return item.selected && doneOrFailed(item); });
}

int RequeueFailed(DownloadList &list)
{
    return requeueWhere(list, false, [](const DownloadItem &item) { return item.state == DownloadState::Failed; });
}

int RequeueWebPages(DownloadList &list)
{
    return requeueWhere(list, true,
                        [](const DownloadItem &item) { return IsWebPageOrXmlType(item.type) && doneOrFailed(item); });
}

int RequeueFailedAndWebPages(DownloadList &list)
{
    return requeueWhere(list, false, [](const DownloadItem &item) {
        return item.state == DownloadState::Failed || (item.state == DownloadState::Done && IsWebPageType(item.type));
    });
}

int RequeueSmallerThan(DownloadList &list, double bytes)
{
    return requeueWhere(list, false, [bytes](const DownloadItem &item) {
        if (!doneOrFailed(item))
            return false;
        // Size and Received may carry thousands separators, so "2,000" becomes 2000 first. With
        // bytes 4096, Size and Received "2,000" requeue the row, while Received "1,500" does not,
        // because both must parse, be equal and be below the bound.
        const std::optional<double> size = NumberInText(withoutCommas(item.size));
        const std::optional<double> received = NumberInText(withoutCommas(item.received));
        return size && received && *size == *received && *size < bytes;
    });
}

int RequeueSmallerThanAsked(DownloadList &list)
{
    const std::optional<QString> answer = prompter().input(QCoreApplication::translate("Requeue", "请输入数字："));
    const std::optional<double> bytes = NumberInText(answer.value_or(QString()));
    // -1 keeps "no number given" apart from 0 rows queued.
    if (!bytes)
        return -1;
    return RequeueSmallerThan(list, *bytes);
}

int AutoRedownload(DownloadList &list, int what)
{
    // Rows whose quota is spent would only fail again.
    const auto failedWithHope = [](const DownloadItem &item) {
        return item.state == DownloadState::Failed && item.percent != RowText::QuotaSpent;
    };
    // In case 2, rows requeued by the failed pass are already Waiting when RequeueWebPages looks,
    // so it skips them and no row is counted twice. Web-page rows are taken whatever their Percent
    // says.
    switch (what) {
    case 0:
        return requeueWhere(list, false, failedWithHope);
    case 1:
        return RequeueWebPages(list);
    case 2: {
        const int failed = requeueWhere(list, false, failedWithHope);
        return failed + RequeueWebPages(list);
    }
    default:
        return 0;
    }
}
