/*
 * Decides that a download wants the automatic login on a 401 or 403 refusal or a refusal page,
 * else by its type and engine.
 */
#include "download/autologin.h"

#include "download/downloaditem.h"

bool WantsAutoLogin(const DownloadEnd &end)
{
    if (end.refusal.status == 401 || end.refusal.status == 403 || (end.refusal.status > 0 && end.refusal.page))
        return true;
    return end.engine == DownloadEnd::Single ? IsWebPageOrXmlType(end.type) : IsWebPageType(end.type);
}
