#include "app/filenames.h"

#include "app/legacytext.h"

#include <QFile>

namespace {
constexpr int LegacyNameBytes = 400;

QString withoutOuterDots(const QString &name)
{
    qsizetype first = 0;
    while (first < name.size() && name.at(first) == QLatin1Char('.'))
        ++first;
    qsizetype last = name.size();
    while (last > first && name.at(last - 1) == QLatin1Char('.'))
        --last;
    return name.mid(first, last - first);
}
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

    name = withoutOuterDots(name);
    name = PrefixWithinBytes(name, LegacyNameBytes, LegacyCodePageName());
    // The file system counts bytes of its own encoding (UTF-8 here). A cut
    // may end at a dot, which goes too, so that a second cleaning keeps the
    // name as it is.
    return withoutOuterDots(Utf8PrefixWithin(name, NameByteBudget));
}

QString Utf8PrefixWithin(const QString &text, int maxBytes)
{
    return PrefixWithinBytes(text, maxBytes, QByteArrayLiteral("UTF-8"));
}

qsizetype LastSeparatorIndex(const QString &path)
{
#ifdef Q_OS_WIN
    return qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
#else
    return path.lastIndexOf(QLatin1Char('/'));
#endif
}
