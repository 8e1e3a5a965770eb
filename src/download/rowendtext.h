#pragma once

#include <QString>

// Status-bar panel 2 once a row has ended: "完成下载:" + Name for a row that
// ended done, "下载失败:" + Name for one that failed (in the interface's
// language).
QString RowEndedText(const QString &name, bool failed);
