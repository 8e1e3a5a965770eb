#include "download/rowendtext.h"

#include <QCoreApplication>

QString RowEndedText(const QString &name, bool failed)
{
    return failed ? QCoreApplication::translate("DownloadSession", "下载失败:%1").arg(name)
                  : QCoreApplication::translate("DownloadSession", "完成下载:%1").arg(name);
}
