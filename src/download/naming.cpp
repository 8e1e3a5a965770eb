#include "download/naming.h"

#include "base/filenames.h"
#include "base/folders.h"
#include "download/downloadlist.h"
#include "download/numerictext.h"

#include <QFileInfo>

#include <cmath>

namespace {
// Counters beyond this are not counters but digits someone typed.
constexpr double LargestCounter = 1e15;

QString withType(const QString &stem, const QString &type)
{
    return type.isEmpty() ? stem : stem + QLatin1Char('.') + type;
}
}

QString CounterSuffix(qint64 n)
{
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(3, QLatin1Char('0'));
    return QLatin1Char('[') + (n < 0 ? QLatin1Char('-') + digits : digits) + QLatin1Char(']');
}

bool 确定是需要下载(DownloadList &list, int row, DuplicatePolicy policy)
{
    if (!list.isValidRow(row))
        return false;
    const QString path = TargetPath(list.at(row));
    if (policy != DuplicatePolicy::Skip || !FileExists(path))
        return true;
    const QString length = QString::number(QFileInfo(path).size());
    list.modify(row, [&](DownloadItem &item) {
        item.state = DownloadState::Done;
        item.size = length;
        item.received = length;
        item.percent = RowText::ExistsSkipped;
    });
    return false;
}

SaveTarget 重命名保存路径(const QString &folder, const QString &name, const QString &type, DuplicatePolicy policy)
{
    const QString base = WithTrailingSeparator(folder);
    const QString plain = withType(base + name, type);
    if (policy == DuplicatePolicy::Overwrite || !FileExists(plain))
        return {plain, name};

    QString stem = name;
    qint64 n = 0;
    const qsizetype open = stem.lastIndexOf(QLatin1Char('['));
    const qsizetype close = stem.lastIndexOf(QLatin1Char(']'));
    if (open >= 0 && close > open) {
        const std::optional<double> value = NumberInText(stem.mid(open + 1, close - open - 1));
        if (value && std::fabs(*value) <= LargestCounter) {
            n = qRound64(*value);
            stem = stem.left(open); // whatever followed the "]" goes too
        }
    }
    stem.replace(QLatin1Char('['), QStringLiteral("『"));
    stem.replace(QLatin1Char(']'), QStringLiteral("』"));
    // The corner brackets take three bytes where "[" took one: the stem
    // stays within the name budget so that counter, type and the part
    // file's suffix still fit.
    stem = Utf8PrefixWithin(stem, NameByteBudget);

    const auto target = [&](const QString &newName) { return SaveTarget{withType(base + newName, type), newName}; };
    // Without a counter the bare name is tried first; once counting, every
    // candidate carries one (from -1 the next is [000]).
    SaveTarget candidate = target(n == 0 ? stem : stem + CounterSuffix(n));
    while (FileExists(candidate.path)) {
        ++n;
        candidate = target(stem + CounterSuffix(n));
    }
    return candidate;
}
