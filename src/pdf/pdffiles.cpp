/*
 * Lists a folder's PDF files for the merge window and supplies the window's start folder, default
 * output path and message texts. ListPdfFiles refuses a folder it cannot enter. It splits the
 * entries matching "*.pdf" into regular files, which it returns, and the rest, which it hands back
 * through notRegular.
 */
#include "pdf/pdffiles.h"

#include "base/folders.h"
#include "base/regularfile.h"
#include "base/runtimesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

std::optional<QStringList> ListPdfFiles(const QString &folder, QStringList *notRegular)
{
    const QFileInfo info(folder);
    // Listing a folder and checking its entries needs both read and execute permission. Without
    // them the caller gets nullopt rather than an empty list.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return std::nullopt;
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.pdf")});
    // Name filters ignore letter case unless told otherwise.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names = dir.entryList();
    // Filtering runs after the sort, so the returned names keep the case-insensitive name order.
    names.removeIf([&](const QString &name) {
        if (IsRegularFile(dir.filePath(name)))
            return false;
        if (notRegular)
            notRegular->append(name);
        return true;
    });
    return names;
}

QString NotRegularPdfNote(qsizetype count)
{
    // Passing the count as %n lets the translation choose a plural form.
    return QCoreApplication::translate("PdfFiles", "（已跳过%n个不是普通文件的PDF名称）", nullptr, int(count));
}

QString MergeStartFolder()
{
    RuntimeSettings &settings = Runtime();
    if (settings.saveFolder.isEmpty() || !FolderExists(settings.saveFolder))
        settings.saveFolder = QDir::toNativeSeparators(QDir::rootPath());
    return settings.saveFolder;
}

QString StartOutputPath(const QString &folder)
{
    return WithTrailingSeparator(folder) + QStringLiteral("All.pdf");
}

bool HoldsIgnoringCase(const QStringList &items, const QString &text)
{
    return items.contains(text, Qt::CaseInsensitive);
}

QString FolderUnreachableText(const QString &dirName)
{
    return QCoreApplication::translate("PdfFiles", "目录:%1 无法访问！").arg(dirName);
}

QString FolderRefusedText(const QString &dirName)
{
    return QCoreApplication::translate("PdfFiles", "目录:%1 拒绝访问！").arg(dirName);
}
