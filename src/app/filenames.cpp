#include "app/filenames.h"

#include "app/legacytext.h"

#include <QFile>

namespace {
constexpr int LegacyNameBytes = 400;
}

QString SafeFileName(const QString &text)
{
    QString name = text;
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.remove(c);

    name.remove(QStringLiteral("\r\n"));
    name.remove(QLatin1Char('\n'));
    name.remove(QLatin1Char('\r'));
    name.remove(QChar(0));

    qsizetype first = 0;
    while (first < name.size() && name.at(first) == QLatin1Char('.'))
        ++first;
    qsizetype last = name.size();
    while (last > first && name.at(last - 1) == QLatin1Char('.'))
        --last;
    name = name.mid(first, last - first);

    name = PrefixWithinBytes(name, LegacyNameBytes, LegacyCodePageName());
    // The file system counts bytes of its own encoding (UTF-8 here).
    return PrefixWithinBytes(name, FileSystemNameLimit - NameSuffixReserve, QByteArrayLiteral("UTF-8"));
}
