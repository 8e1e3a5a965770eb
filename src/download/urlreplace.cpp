/*
 * ReplaceInAddresses rewrites each row's Key and Referer case-insensitively and counts what
 * changed and what was kept. UrlReplaceCommand refuses a blank find text with an error prompt
 * before replacing. ReportUrlReplace picks the info or the error message from the counts.
 */
#include "download/urlreplace.h"

#include "base/prompter.h"
#include "base/showntext.h"
#include "download/downloadlist.h"

#include <QCoreApplication>

UrlReplaceResult ReplaceInAddresses(DownloadList &list, const QString &find, const QString &replacement)
{
    UrlReplaceResult result;
    if (find.isEmpty())
        return result;
    const int rows = list.count();
    // The bound is checked against both the starting count and the current count, so the loop
    // stops early if the list has fewer rows than at the start.
    for (int row = 0; row < rows && row < list.count(); ++row) {
        const DownloadItem &item = list.at(row);
        const QString key = QString(item.key).replace(find, replacement, Qt::CaseInsensitive);
        if (key != item.key) {
            // A false return from setKey leaves the old Key in place and is counted as kept.
            if (list.setKey(row, key))
                ++result.keysChanged;
            else
                ++result.keysKept;
        }
        // The row is read again through list.at after setKey instead of through item.
        const QString referer = QString(list.at(row).referer).replace(find, replacement, Qt::CaseInsensitive);
        if (referer != list.at(row).referer) {
            list.setReferer(row, referer);
            ++result.referersChanged;
        }
    }
    return result;
}

std::optional<UrlReplaceResult> UrlReplaceCommand(DownloadList &list, const QString &find, const QString &replacement)
{
    // Whitespace-only text is refused here, though ReplaceInAddresses itself would accept it.
    if (find.trimmed().isEmpty()) {
        prompter().error(ShownText("UrlReplace", EnterFindTextText));
        return std::nullopt;
    }
    return ReplaceInAddresses(list, find, replacement);
}

void ReportUrlReplace(const UrlReplaceResult &result)
{
    if (result.keysKept == 0)
        prompter().info(ShownText("UrlReplace", UrlReplaceDoneText));
    else
        prompter().error(ShownText("UrlReplace", KeysKeptText).arg(result.keysKept));
}
