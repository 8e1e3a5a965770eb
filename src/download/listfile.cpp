#include "download/listfile.h"

#include "app/filenames.h"
#include "download/downloadlist.h"
#include "download/urlalternatives.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {
struct Segment
{
    QString stem;
    QString extension; // 1 to 5 letters, lower-case; empty otherwise
    QString host;
};

Segment lastSegment(const QString &address)
{
    const QUrl url(选择url(address).trimmed());
    Segment segment;
    segment.host = url.host();
    const QString file = url.fileName(QUrl::FullyDecoded);
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{1,5}$"));
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && letters.match(file.mid(dot + 1)).hasMatch()) {
        segment.stem = file.left(dot);
        segment.extension = file.mid(dot + 1).toLower();
    } else {
        segment.stem = file;
    }
    return segment;
}
}

QString DefaultNameOf(const QString &address)
{
    const Segment segment = lastSegment(address);
    const QString name = SafeFileName(segment.stem);
    return name.isEmpty() ? SafeFileName(segment.host) : name;
}

QString DefaultTypeOf(const QString &address)
{
    return lastSegment(address).extension;
}

QList<DownloadItem> ParseDownloadListText(const QString &text, const QString &defaultFolder)
{
    QList<DownloadItem> rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        DownloadItem item;
        item.key = fields.value(0).trimmed();
        if (item.key.isEmpty())
            continue;
        item.name = fields.value(1);
        item.type = fields.size() > 2 ? fields.at(2).trimmed() : DefaultTypeOf(item.key);
        // A list file is outside input: NAME and TYPE name a file in FOLDER
        // and nothing else.
        CleanNameAndType(item);
        item.folder = fields.size() > 3 && !fields.at(3).trimmed().isEmpty() ? fields.at(3).trimmed() : defaultFolder;
        item.referer = fields.value(4).trimmed();
        rows.append(item);
    }
    return rows;
}

std::optional<QList<DownloadItem>> ReadDownloadListFile(const QString &path, const QString &defaultFolder,
                                                        QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return ParseDownloadListText(QString::fromUtf8(file.readAll()), defaultFolder);
}

int AppendDownloadRows(DownloadList &list, const QList<DownloadItem> &rows)
{
    int added = 0;
    for (const DownloadItem &row : rows) {
        if (list.append(row))
            ++added;
    }
    return added;
}
