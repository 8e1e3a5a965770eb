/*
 * Picks the translated done or failed message for an ended row, with its name inserted.
 */
#include "download/rowendtext.h"

#include <QCoreApplication>

QString RowEndedText(const QString &name, bool failed)
{
    return failed ? QCoreApplication::translate("DownloadContext", "下载失败:%1").arg(name)
                  : QCoreApplication::translate("DownloadContext", "完成下载:%1").arg(name);
}
