#pragma once

#include "tools/copyrules.h"

#include <QString>
#include <QStringList>

#include <optional>

inline const QString CopyFolderErrorText = QString::fromUtf8(QT_TRANSLATE_NOOP("CopyFiles", "创建文件夹出错！"));
inline const QString CopyDoneText = QString::fromUtf8(QT_TRANSLATE_NOOP("CopyFiles", "复制文件完成！"));

// The copy dialog's stored destination (ending in the separator; the
// program's folder at first) and rule.
QString StoredCopyDestination();
CopyRule StoredCopyRule();

// The start of each press on "开始"/"停止": creates the typed folder, stores
// it with the separator and the rule, adds it to the recent folders unless
// listed (letter case ignored) and writes "SaveList.dat". Returns the
// destination, or nullopt after "创建文件夹出错！".
std::optional<QString> ConfirmCopyDestination(const QString &typed, CopyRule rule, QStringList &recent);

// The paths at which a file still exists, in their order.
QStringList ExistingFiles(const QStringList &paths);
