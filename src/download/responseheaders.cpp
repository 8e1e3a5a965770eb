/*
 * Reads the facts the single-connection engine needs from a raw HTTP header block. findHeader
 * walks the lines after the status line and returns the trimmed value of the first name match;
 * HeaderValue and HasHeader are two views of that search. ReadResponseFacts combines them with
 * DeclaredLength, the MIME table and the Content-Disposition name.
 */
#include "download/responseheaders.h"

#include "download/contentdisposition.h"
#include "download/mimetypes.h"

#include <QStringList>

#include <optional>

namespace {
std::optional<QString> findHeader(const QString &rawHeaders, const QString &name)
{
    const QStringList lines = rawHeaders.split(QStringLiteral("\r\n"));
    // Index 0 is the status line and is never taken as a header; a line whose colon is missing or
    // comes first is skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Spaces around the name are ignored, so " content-length :5" matches Content-Length.
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}
}

QString HeaderValue(const QString &rawHeaders, const QString &name)
{
    return findHeader(rawHeaders, name).value_or(QString());
}

bool HasHeader(const QString &rawHeaders, const QString &name)
{
    return findHeader(rawHeaders, name).has_value();
}

qint64 DeclaredLength(const QString &value)
{
    const QString digits = value.trimmed();
    // 15 digits stay exact in the double the single-connection engine keeps.
    if (digits.isEmpty() || digits.size() > 15)
        return -1;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    // At most 15 digits always fit a qint64, so toLongLong cannot overflow.
    return digits.toLongLong();
}

ResponseFacts ReadResponseFacts(const QString &rawHeaders)
{
    ResponseFacts facts;
    const std::optional<QString> length = findHeader(rawHeaders, QStringLiteral("Content-Length"));
    // DeclaredLength's -1 for an absent or malformed value becomes 0, the "no length" value.
    facts.contentLength = double(qMax<qint64>(0, DeclaredLength(length.value_or(QString()))));
    // The conflict is flagged whenever both names are present, whatever the Content-Length value
    // is.
    facts.framingConflict = length.has_value() && HasHeader(rawHeaders, QStringLiteral("Transfer-Encoding"));

    const QStringList contentType = HeaderValue(rawHeaders, QStringLiteral("Content-Type")).split(QLatin1Char(';'));
    // Only the first parameter is checked: "text/html; charset=gbk" gives gbk, while "text/html;
    // q=1; charset=gbk" gives none.
    if (contentType.size() > 1) {
        const QString parameter = contentType.at(1).trimmed();
        if (parameter.left(8).toLower() == QLatin1String("charset="))
            facts.charset = parameter.mid(8);
    }
    // split always yields at least one part, so at(0) exists even when there is no Content-Type.
    facts.extension = MimeToExtension(contentType.at(0).trimmed());
    if (facts.extension.isEmpty())
        facts.extension = 从下载头信息ContentDisposition获取文件名(从网络文件Header获取ContentDisposition(rawHeaders));
    if (facts.extension.isEmpty() && !facts.charset.isEmpty())
        facts.extension = QStringLiteral("htm");

    const QString statusLine = rawHeaders.section(QStringLiteral("\r\n"), 0, 0);
    // Both texts are looked for anywhere in the status line, so "HTTP/1.1 200 OK" passes and
    // "HTTP/1.1 404 Not Found" fails.
    facts.statusOk = statusLine.contains(QLatin1String("200"))
        && statusLine.contains(QLatin1String("OK"), Qt::CaseInsensitive);
    return facts;
}
