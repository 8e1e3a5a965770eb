#include "pdf/pdfcheck.h"

QString ExtensionOf(const QString &path)
{
    QString rest = path;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        rest = rest.mid(slash + 1);
    const qsizetype hash = rest.lastIndexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest = rest.left(hash);
    const qsizetype dot = rest.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    rest = rest.mid(dot + 1).trimmed();
    return rest.size() > 6 ? QString() : rest;
}
