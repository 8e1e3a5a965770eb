#include "download/autologin.h"

#include "download/downloaditem.h"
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
    const QString media = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return media == QLatin1String("text/html") || media == QLatin1String("application/xhtml+xml");
}

bool WantsAutoLogin(const DownloadEnd &end)
{
    if (end.refusal.status == 401 || end.refusal.status == 403 || (end.refusal.status > 0 && end.refusal.page))
        return true;
    return end.engine == DownloadEnd::Single ? IsWebPageOrXmlType(end.type) : IsWebPageType(end.type);
}
