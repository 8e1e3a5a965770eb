/*
 * Imports a download list file into the DownloadList. ImportDownloadListFile reads the rows with
 * ReadDownloadListFile, resolves relative folders against the default folder and appends through
 * AppendDownloadRows. ImportListCommand asks for a file, imports only the first one chosen with
 * the stored save folder as default, and reports a read failure in an error box.
 */
#include "download/listimport.h"

#include "base/prompter.h"
#include "base/savefolder.h"
#include "download/downloadlist.h"
#include "download/listfile.h"

#include <QCoreApplication>
#include <QDir>

QString ImportDefaultFolder()
{
    return StoredSaveFolder();
}

std::optional<int> ImportDownloadListFile(DownloadList &list, const QString &path, const QString &defaultFolder,
                                          QString *error)
{
    std::optional<QList<DownloadItem>> rows = ReadDownloadListFile(path, defaultFolder, error);
    if (!rows)
        return std::nullopt;
    const QDir base(defaultFolder);
    for (DownloadItem &item : *rows) {
        // Only relative folders change: each is resolved inside the default folder, cleaned of "."
        // and ".." and given native separators, so "sub/../x" under "C:/dl" becomes "C:\dl\x" on
        // Windows.
        if (QDir::isRelativePath(item.folder))
            item.folder = QDir::toNativeSeparators(QDir::cleanPath(base.absoluteFilePath(item.folder)));
    }
    return AppendDownloadRows(list, *rows);
}

int ImportListCommand(DownloadList &list)
{
    const std::optional<QStringList> chosen = prompter().openFiles(
        QCoreApplication::translate("ListImport", "导入网址列表"), QStringLiteral("*.txt (*.txt);;* (*)"));
    // A cancelled or empty choice returns -1, like a failed read; 0 means the file was read but
    // every row was already listed or there were none.
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty())
        return -1;
    QString error;
    const std::optional<int> added = ImportDownloadListFile(list, chosen->first(), ImportDefaultFolder(), &error);
    if (!added) {
        prompter().error(error);
        return -1;
    }
    return *added;
}
