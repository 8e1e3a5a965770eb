/*
 * Finds the Content-Disposition value in a raw header block and derives a file extension from its
 * filename parameter. The header reader scans CR LF lines for the first one whose name matches
 * regardless of case, then hands its value to firstLineOf, which cuts off any second disposition
 * that the network layer joined onto it. The filename reader then cuts at the first ';', strips
 * quotes and control characters, and keeps only the leading ASCII letters after the last dot.
 */
#include "download/contentdisposition.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString HeaderName = QStringLiteral("content-disposition:");
const QString Parameter = QStringLiteral("filename=");
constexpr qsizetype LongestExtension = 5;

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
}

namespace {
// The network layer joins repeated header lines into one value with ", ":
// the first line's value ends where, outside quotes, a comma is followed by
// another disposition type ("inline, attachment; filename=...").
QString firstLineOf(const QString &value)
{
    static const QRegularExpression nextDisposition(QStringLiteral("^\\s*(inline|attachment|form-data)\\s*(;|$)"),
                                                    QRegularExpression::CaseInsensitiveOption);
    bool quoted = false;
    // Commas inside double quotes are skipped, so with attachment; filename="a, inline.txt" the
    // name is not split at its comma.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted && nextDisposition.match(value.mid(i + 1)).hasMatch())
            return value.left(i).trimmed();
    }
    return value;
}
}

QString 从网络文件Header获取ContentDisposition(const QString &rawHeaders)
{
    const QStringList lines = rawHeaders.split(QStringLiteral("\r\n"));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.left(HeaderName.size()).toLower() == HeaderName)
            return firstLineOf(line.mid(HeaderName.size()).trimmed());
    }
    return {};
}

QString 从下载头信息ContentDisposition获取文件名(const QString &value)
{
    const QString text = value.trimmed();
    const qsizetype at = text.indexOf(Parameter, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};

    // The ';' is cut before the quotes are removed, so with attachment; filename="report.PDF";
    // size=10 the name becomes report.PDF.
    QString name = text.mid(at + Parameter.size()).trimmed();
    const qsizetype semicolon = name.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        name = name.left(semicolon).trimmed();
    name.remove(QLatin1Char('"'));
    name.remove(QLatin1Char('\''));
    name.remove(QStringLiteral("\r\n"));
    name.remove(QChar(0));
    name.remove(QLatin1Char('\n'));
    name.remove(QLatin1Char('\r'));
    name.remove(QLatin1Char('\t'));
    name = name.trimmed();

    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString extension = name.mid(dot + 1).trimmed();
    qsizetype run = 0;
    // Letter case is kept, so report.PDF gives PDF. Only the letters before the first non-letter
    // count, so x.jpeg2 gives jpeg.
    while (run < extension.size() && isAsciiLetter(extension.at(run)))
        ++run;
    // A run longer than five letters makes the whole result empty instead of shortening it. For
    // example, x.backup has a run of six and gives nothing.
    if (run > LongestExtension)
        return {};
    return extension.left(run);
}
