#pragma once

#include <QString>
#include <QStringList>

#include <optional>

inline const QString SaveFolderErrorText = QString::fromUtf8(QT_TRANSLATE_NOOP("SaveFolder", "文件夹设置错误！"));

// "SaveList.dat" in the program's own folder: the recent target folders.
QString SaveListPath();

// The folder the save-folder dialog proposes: the stored one, or the default.
QString StoredSaveFolder();

// Confirms a typed folder: creates it, stores it (ending in the separator)
// as SaveFolder, appends it to the recent list and writes "SaveList.dat".
// Returns the folder shown back in the box (without the separator), or
// nullopt after "文件夹设置错误！" when it cannot be made.
std::optional<QString> ConfirmSaveFolder(const QString &typed, QStringList &recent);

// "取消": the caller skips queuing.
void CancelSaveFolder();
