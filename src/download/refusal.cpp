/*
 * Turns a reply's HTTP error status and Content-Type into a Refusal; a reply without an error
 * status gives the zero Refusal.
 */
#include "download/refusal.h"

#include "net/networkpolicy.h"

#include <QNetworkReply>

Refusal RefusalOf(const QNetworkReply &reply)
{
    const int status = HttpStatus(reply);
    if (!IsHttpErrorStatus(status))
        return {};
    return {status, IsHtmlContentType(QString::fromLatin1(reply.rawHeader("Content-Type")))};
}

bool IsHtmlContentType(const QString &contentType)
{
    // Only the text before the first ';' counts, so "Text/HTML; charset=utf-8" matches.
    const QString media = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return media == QLatin1String("text/html") || media == QLatin1String("application/xhtml+xml");
}
