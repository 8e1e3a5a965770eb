/*
 * Renames a row's downloaded file to the type its content sniffs as, and splits paths into base
 * and extension. CorrectFileType works on a copy of the row, asks 打开文件判断文件类型 for a type word,
 * takes a free path from UniqueFileName, and writes the row back through list.modify only once the
 * renamed file is seen on disk.
 */
#include "download/typecorrection.h"

#include "base/filenames.h"
#include "base/folders.h"
#include "base/placefile.h"
#include "download/downloadlist.h"
#include "download/sniff.h"
#include "download/uniquefilename.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr qsizetype LongestExtension = 6;
}

SplitName SplitFileName(const QString &path)
{
    const QString trimmed = path.trimmed();
    const QString name = trimmed.mid(LastSeparatorIndex(trimmed) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For "a.tar.gz" the last dot leaves "gz" (2 characters), so the base is "a.tar"; "x.backup12"
    // has 8 characters after the dot, so all of it is the base.
    if (dot < 0 || name.size() - dot - 1 > LongestExtension)
        return {name.trimmed(), {}};
    return {name.left(dot).trimmed(), name.mid(dot + 1).trimmed()};
}

bool CorrectFileType(DownloadList &list, int row, SniffStats *stats)
{
    if (!list.isValidRow(row))
        return false;
    const DownloadItem item = list.at(row);
    const QString path = TargetPath(item);
    if (!FileExists(path))
        return false;

    const QString word = 打开文件判断文件类型(path, stats);
    if (word.isEmpty() || word.compare(item.type, Qt::CaseInsensitive) == 0)
        return false;

    const QString newPath = UniqueFileName(TargetPath(item.folder, item.name, word));
    if (!RenameWithoutReplacing(path, newPath) || !FileExists(newPath))
        return false;

    // The name as it is on disk, spaces included, so the row keeps finding
    // its file; SplitFileName would trim them.
    const QString fileName = newPath.mid(LastSeparatorIndex(newPath) + 1);
    // Drops ".word" from the end: "clip.mp4" with word "mp4" loses 4 characters and leaves "clip".
    const QString name = fileName.left(fileName.size() - word.size() - 1);
    list.modify(row, [&](DownloadItem &changed) {
        changed.type = word;
        changed.name = name;
        if (changed.written == path)
            changed.written = newPath; // the row's file, under its new name
    });
    return true;
}
