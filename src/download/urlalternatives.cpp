/*
 * 选择url takes the first "|" alternative of a Key, and 对调url moves the last alternative to the
 * front.
 */
#include "download/urlalternatives.h"

#include <QStringList>

QString 选择url(const QString &key)
{
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    return bar < 0 ? key : key.left(bar);
}

QString 对调url(const QString &key)
{
    QStringList parts = key.split(QLatin1Char('|'));
    if (parts.size() != 2 && parts.size() != 3)
        return key;
    // For "a|b|c", takeLast removes "c" and prepend gives "c|a|b".
    parts.prepend(parts.takeLast());
    return parts.join(QLatin1Char('|'));
}
