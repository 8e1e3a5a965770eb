/*
 * Splits the path into folder, base and extension, then shortens the base and strips a bracketed
 * counter it already ends in. It then probes numbered candidates until FileExists reports one
 * free.
 */
#include "download/uniquefilename.h"

#include "base/filenames.h"
#include "base/folders.h"
#include "download/numerictext.h"

namespace {
constexpr qsizetype LongestBase = 100;
constexpr int CounterDigits = 4;
}

QString UniqueFileName(const QString &path)
{
    if (!FileExists(path))
        return path;
    // A path with no separator comes back as is, even when that file exists.
    const qsizetype separator = LastSeparatorIndex(path);
    if (separator < 0)
        return path;

    const QString folder = path.left(separator + 1);
    const QString fileName = path.mid(separator + 1);
    // The dot is searched only in the file name, so dots in folder names never split the
    // extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);

    base.truncate(LongestBase);
    if (base.endsWith(QLatin1Char(']'))) {
        const qsizetype open = base.lastIndexOf(QLatin1Char('['));
        // The mid call takes the text between the brackets. For "photo[0003]", open is 5 and size
        // is 11, so mid(6, 4) gives "0003". If NumberInText accepts it, the base becomes "photo",
        // and probing restarts from "photo" and then "photo[0001]".
        if (open >= 0 && NumberInText(base.mid(open + 1, base.size() - open - 2)))
            base.truncate(open);
    }

    const auto candidate = [&](const QString &stem) {
        return dot < 0 ? folder + stem : folder + stem + QLatin1Char('.') + extension;
    };
    QString free = candidate(base);
    // Counting starts at 1. rightJustified pads to four digits but does not truncate, so 12345
    // stays "[12345]".
    for (int n = 1; FileExists(free); ++n)
        free = candidate(base + QLatin1Char('[') + QString::number(n).rightJustified(CounterDigits, QLatin1Char('0'))
                         + QLatin1Char(']'));
    return free;
}
