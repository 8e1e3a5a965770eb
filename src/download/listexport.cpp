/*
 * Builds the text of row names and writes it to a text file the user picks. ExportedNamesText
 * gives one CR LF-terminated line per chosen row in list order. ExportNamesCommand stops on an
 * empty list or a cancelled or empty dialog result, encodes the text with LegacyEncode and writes
 * it through QSaveFile, showing the file's error string on any failure.
 */
#include "download/listexport.h"

#include "base/legacytext.h"
#include "base/prompter.h"
#include "download/downloadlist.h"

#include <QCoreApplication>
#include <QSaveFile>

QString ExportedNamesText(const DownloadList &list, ExportWhat what)
{
    QString text;
    const int rows = list.count();
    for (int row = 0; row < rows; ++row) {
        const DownloadItem &item = list.at(row);
        // Unfinished skips only done rows; failed, waiting and running rows are included. Example:
        // rows "a" (done) and "b" (failed) give "b\r\n".
        if (what == ExportWhat::Unfinished && item.state == DownloadState::Done)
            continue;
        text += item.name;
        text += QLatin1String("\r\n");
    }
    return text;
}

bool ExportNamesCommand(const DownloadList &list, ExportWhat what)
{
    if (list.isEmpty())
        return false;
    const std::optional<QString> chosen = prompter().saveFile(QCoreApplication::translate("ListExport", "导出名称"),
                                                              QStringLiteral("*.txt (*.txt)"));
    if (!chosen || chosen->isEmpty())
        return false;
    // Written beside the target and renamed over it, so a failed write never
    // leaves a half-written list in place of the old file.
    QSaveFile file(*chosen);
    const QByteArray bytes = LegacyEncode(ExportedNamesText(list, what));
    // A short write counts as a failure too; without commit, QSaveFile discards its temporary file
    // and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        prompter().error(file.errorString());
        return false;
    }
    return true;
}
