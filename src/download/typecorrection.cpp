#include "download/typecorrection.h"

#include "base/filenames.h"
#include "base/folders.h"
#include "base/placefile.h"
#include "download/downloadlist.h"
#include "download/numerictext.h"
#include "download/sniff.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr qsizetype LongestBase = 100;
constexpr qsizetype LongestExtension = 6;
constexpr int CounterDigits = 4;
}

QString UniqueFileName(const QString &path)
{
    if (!FileExists(path))
        return path;
    const qsizetype separator = LastSeparatorIndex(path);
    if (separator < 0)
        return path;

    const QString folder = path.left(separator + 1);
    const QString fileName = path.mid(separator + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);

    base.truncate(LongestBase);
    if (base.endsWith(QLatin1Char(']'))) {
        const qsizetype open = base.lastIndexOf(QLatin1Char('['));
        if (open >= 0 && NumberInText(base.mid(open + 1, base.size() - open - 2)))
            base.truncate(open);
    }

    const auto candidate = [&](const QString &stem) {
        return dot < 0 ? folder + stem : folder + stem + QLatin1Char('.') + extension;
    };
    QString free = candidate(base);
    for (int n = 1; FileExists(free); ++n)
        free = candidate(base + QLatin1Char('[') + QString::number(n).rightJustified(CounterDigits, QLatin1Char('0'))
                         + QLatin1Char(']'));
    return free;
}

SplitName SplitFileName(const QString &path)
{
    const QString trimmed = path.trimmed();
    const QString name = trimmed.mid(LastSeparatorIndex(trimmed) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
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
    const QString name = fileName.left(fileName.size() - word.size() - 1);
    list.modify(row, [&](DownloadItem &changed) {
        changed.type = word;
        changed.name = name;
        if (changed.written == path)
            changed.written = newPath; // the row's file, under its new name
    });
    return true;
}
