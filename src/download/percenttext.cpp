/*
 * Formats progress as a whole-number percentage, empty when total is unknown.
 */
#include "download/percenttext.h"

QString PercentText(qint64 received, qint64 total)
{
    if (total <= 0)
        return {};
    return QString::number(received * 100 / total) + QLatin1Char('%');
}
