#include "download/sniff.h"

#include <QFile>

QString SniffFileTypeReduced(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(1024 + 1);
    return head.startsWith("%PDF") ? QStringLiteral("pdf") : QString();
}
