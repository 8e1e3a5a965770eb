/*
 * Maps a Content-Type value to a short file extension. It uses a hash built once from the row
 * table, then cuts the candidate to its leading lowercase letters.
 */
#include "download/mimetypes.h"

#include <QHash>
#include <QStringList>

namespace {
// A run of letters longer than this gives no extension.
constexpr qsizetype LongestExtension = 5;

struct MimeRow
{
    const char *top;
    const char *subtypes;  // separated by spaces
    const char *extension; // nullptr: the subtype itself
};

// The known media types and their extensions: "" means none, nullptr the
// subtype itself.
const MimeRow Table[] = {
    {"application", "octet-stream", ""},
    {"application", "x-shockwave-flash", "swf"},
    {"application", "x-javascript", "js"},
    {"application", "vnd.rn-realmedia", "rm"},
    {"application", "vnd.ms-wpl", "wpl"},
    {"application", "kdh caj pdf caa nh rtf", nullptr},
    {"application", "vnd.ms-works", "wps"},
    {"application", "ppt vnd.ms-powerpoint", "ppt"},
    {"application", "doc msword", "doc"},
    {"application", "docx vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
    {"application", "xls vnd.ms-excel x-excel", "xls"},
    {"application", "xlsx vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
    {"application", "pptx vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
    {"application", "pps", "pps"},
    {"application", "ppsx vnd.openxmlformats-officedocument.presentationml.slideshow", "ppsx"},
    {"application", "dll x-msdownload", "dll"},
    {"application", "tar x-tar", "tar"},
    {"application", "tgz x-compressed", "tgz"},
    {"application", "zip x-zip-compressed", "zip"},
    {"application", "z x-compress", "z"},
    {"text", "html txt htm xml css", nullptr},
    {"text", "plain", "txt"},
    {"image", "jpg jpeg gif png bmp tif pjpeg g3fax ief", nullptr},
    {"image", "tiff", "tif"},
    {"image", "x-png", "png"},
    {"image", "x-ms-bmp", "bmp"},
    {"image", "x-icon", "ico"},
    {"video", "mpeg", "mpeg"},
    {"video", "mpeg4", "mp4"},
    {"video", "x-msvideo", "avi"},
    {"video", "x-ms-asf", "asf"},
    {"video", "x-ms-wmv", "wmv"},
    {"video", "quicktime", "mov"},
    {"audio", "amr", "amr"},
    {"audio", "x-ms-wma", "wma"},
    {"audio", "x-wav", "wav"},
    {"audio", "x-pn-realaudio", "ram"},
    {"audio", "midi", "mid"},
    {"audio", "x-mpegurl", "mpeg"},
    {"message", "rfc822", "mht"},
};

// The main types whose empty or "*" subtype says nothing.
const char *const VagueTops[] = {"application", "text", "image", "video", "audio", "message"};

const QHash<QString, QString> &lookup()
{
    // Built on first use; the function-local static is initialised once, even when it is first
    // reached from several threads.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> built;
        for (const MimeRow &row : Table) {
            const QString top = QString::fromLatin1(row.top);
            // Each space-separated subtype of a row becomes its own key, mapped to the row's
            // extension or, for nullptr, to itself: text/htm gives htm, image/tiff gives tif.
            // insert replaces an existing key, so a later row would win.
            const QStringList subtypes = QString::fromLatin1(row.subtypes).split(QLatin1Char(' '));
            for (const QString &subtype : subtypes)
                built.insert(top + QLatin1Char('/') + subtype,
                             row.extension ? QString::fromLatin1(row.extension) : subtype);
        }
        for (const char *top : VagueTops) {
            built.insert(QString::fromLatin1(top) + QLatin1Char('/'), QString());
            built.insert(QString::fromLatin1(top) + QStringLiteral("/*"), QString());
        }
        return built;
    }();
    return map;
}

QString leadingLetters(const QString &text)
{
    qsizetype run = 0;
    // Only ASCII a-z count; a digit, dot, dash or plus ends the run, so "svg+xml" gives "svg".
    while (run < text.size() && text.at(run) >= QLatin1Char('a') && text.at(run) <= QLatin1Char('z'))
        ++run;
    return text.left(run);
}
}

QString MimeToExtension(const QString &mediaType)
{
    // Parameters are dropped: "text/html; charset=utf-8" looks up text/html.
    const QString type = mediaType.section(QLatin1Char(';'), 0, 0).trimmed();
    const QStringList parts = type.split(QLatin1Char('/'));
    const QString top = parts.first().trimmed().toLower();

    QString candidate;
    // Without exactly one "/", the main type itself is the candidate: "text" gives "text", and
    // "a/b/c" gives "a".
    if (parts.size() != 2) {
        candidate = top;
    } else {
        // Spaces inside the subtype are removed and both parts lower-cased before the lookup, so
        // "Application/X-Zip-Compressed" finds zip.
        const QString subtype = parts.at(1).trimmed().remove(QLatin1Char(' ')).toLower();
        const auto known = lookup().constFind(top + QLatin1Char('/') + subtype);
        // An unknown subtype stands for itself; a known one mapped to "", such as octet-stream,
        // yields an empty result.
        candidate = known != lookup().constEnd() ? *known : subtype;
    }
    const QString extension = leadingLetters(candidate);
    // An empty input gives an empty top and so an empty result.
    return extension.size() > LongestExtension ? QString() : extension;
}
