#pragma once

#include <QString>

#include <optional>

class DownloadList;

// The folder imported rows go to when their line names none: the stored
// save folder (the save-folder dialog's proposal).
QString ImportDefaultFolder();

// Appends the rows of a download list file (the format of
// `patentdl download --list`); rows whose Key is already listed are skipped,
// as every adder does. A relative FOLDER is taken inside the default folder.
// Returns the rows added, or nullopt with the reason in *error when the file
// cannot be read.
std::optional<int> ImportDownloadListFile(DownloadList &list, const QString &path, const QString &defaultFolder,
                                          QString *error = nullptr);

// "导入网址列表...": asks for a list file and imports it; a file that cannot
// be read is reported in an error box. The rows added, -1 when nothing was
// read.
int ImportListCommand(DownloadList &list);
