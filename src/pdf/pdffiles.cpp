#include "pdf/pdffiles.h"

#include "app/folders.h"
#include "app/runtimesettings.h"

#include <QDir>
#include <QFileInfo>

std::optional<QStringList> ListPdfFiles(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return std::nullopt;
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.pdf")});
    // Name filters ignore letter case unless told otherwise.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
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
    return QStringLiteral("目录:") + dirName + QStringLiteral(" 无法访问！");
}

QString FolderRefusedText(const QString &dirName)
{
    return QStringLiteral("目录:") + dirName + QStringLiteral(" 拒绝访问！");
}
