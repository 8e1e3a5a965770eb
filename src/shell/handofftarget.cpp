/*
 * Returns the download window's list when MainWindows gives a DownloadListOwner for that form,
 * else one static list shared by all callers.
 */
#include "shell/handofftarget.h"

#include "download/downloadlist.h"
#include "download/downloadlistowner.h"
#include "ui/formregistry.h"
#include "ui/mainwindows.h"

DownloadList &DownloadListForHandOff()
{
    if (auto *owner = dynamic_cast<DownloadListOwner *>(MainWindows::instance().window(FormNames::Download)))
        return owner->downloadList();
    static DownloadList standIn;
    return standIn;
}
