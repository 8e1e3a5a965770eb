/*
 * Turns download list text into DownloadItem rows and derives a default name and type from an
 * address. ListLines takes one line at a time, from ParseDownloadListText splitting text held in
 * memory at line feeds or from ReadDownloadListFile decoding what LineReader streams, and builds a
 * row from its tab-separated fields. Missing fields are filled from the key or the default folder,
 * and repeated Type, Folder and Referer texts are shared through one QSet. lastSegment applies
 * 选择url to the address and splits the last path segment into stem and extension.
 */
#include "download/listfile.h"

#include "base/filenames.h"
#include "base/loweredfortests.h"
#include "download/downloadlist.h"
#include "download/urlalternatives.h"

#include <QSet>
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
    // The host is kept so DefaultNameOf can fall back to it when the segment gives no usable name.
    const QUrl url(选择url(address).trimmed());
    Segment segment;
    segment.host = url.host();
    const QString file = url.fileName(QUrl::FullyDecoded);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a leading-dot name such as ".profile" whole as the stem; an extension is split
    // off only when ListedType gives a non-empty result for it, so "report.PDF" with a listed type
    // yields stem "report" and extension "pdf".
    if (dot > 0 && !ListedType(file.mid(dot + 1)).isEmpty()) {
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
    // An address whose last segment is empty or sanitizes to nothing, such as one ending in "/",
    // is named after its host.
    return name.isEmpty() ? SafeFileName(segment.host) : name;
}

QString DefaultTypeOf(const QString &address)
{
    return lastSegment(address).extension;
}

namespace {
// Rows share one text of each Type, Folder and Referer they repeat: a list
// of a million rows names a handful of each.
class ListLines
{
public:
    explicit ListLines(const QString &defaultFolder)
        : m_defaultFolder(defaultFolder)
    {
    }

    void add(QStringView line)
    {
        // A CR from a CR LF ending is dropped before splitting, so it does not stick to the last
        // field.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            return;
        const QList<QStringView> fields = line.split(QLatin1Char('\t'));
        DownloadItem item;
        // value() gives an empty view for an absent field, so a line of only a key still makes a
        // row; a blank key drops the line.
        item.key = fields.value(0).trimmed().toString();
        if (item.key.isEmpty())
            return;
        item.name = fields.value(1).toString();
        // Only an absent third field falls back to the key's extension; a present but empty TYPE
        // field stays empty.
        item.type = fields.size() > 2 ? fields.at(2).trimmed().toString() : DefaultTypeOf(item.key);
        // A list file is outside input: NAME and TYPE name a file in FOLDER
        // and nothing else.
        CleanNameAndType(item);
        item.type = share(item.type);
        // A FOLDER field that is absent or only whitespace takes the default folder.
        item.folder = share(fields.size() > 3 && !fields.at(3).trimmed().isEmpty() ? fields.at(3).trimmed().toString()
                                                                                   : m_defaultFolder);
        item.referer = share(fields.value(4).trimmed().toString());
        rows.append(item);
    }

    QList<DownloadItem> rows;

private:
    // QSet::insert leaves an equal text already in the set in place and returns it, so every row
    // shares that first copy's data.
    QString share(const QString &value) { return *m_shared.insert(value); }

    QString m_defaultFolder;
    QSet<QString> m_shared;
};
}

QList<DownloadItem> ParseDownloadListText(const QString &text, const QString &defaultFolder)
{
    ListLines lines(defaultFolder);
    qsizetype start = 0;
    // A final line feed adds no empty line, because start then reaches the end; empty text gives
    // no rows.
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        lines.add(QStringView(text).mid(start, end - start));
        start = end + 1;
    }
    return lines.rows;
}

std::optional<QList<DownloadItem>> ReadDownloadListFile(const QString &path, const QString &defaultFolder,
                                                        QString *error, StandardInput standardInput)
{
    LineReader reader;
    // The reader's problem reaches the caller only when an error pointer was given.
    const auto failed = [&reader, error]() -> std::optional<QList<DownloadItem>> {
        if (error)
            *error = reader.problem();
        return std::nullopt;
    };
    if (!reader.open(path, ListFileMaxBytes(), standardInput))
        return failed();
    ListLines lines(defaultFolder);
    QByteArray line;
    for (;;) {
        switch (reader.next(line)) {
        case LineReader::Step::Line:
            // UTF-8 never has a line feed inside a character: line by line
            // decodes as the whole text would.
            lines.add(QString::fromUtf8(line));
            continue;
        case LineReader::Step::Failed:
            return failed();
        case LineReader::Step::End:
        // A stop from a watched signal returns the rows read so far, just as the end of input
        // does.
        case LineReader::Step::Stopped:
            return lines.rows;
        }
    }
}

qint64 ListFileMaxBytes()
{
    return LoweredForTests("LIST_FILE_BYTES", LongestListFileBytes);
}

int AppendDownloadRows(DownloadList &list, const QList<DownloadItem> &rows)
{
    return list.appendRows(rows);
}
