#pragma once

#include <QString>

class DownloadList;

// Which names "导出名称" writes: every row ("全部"), or the rows not done
// ("未完成项").
enum class ExportWhat { All, Unfinished };

// The names of the chosen rows, in list order, each followed by CR LF.
QString ExportedNamesText(const DownloadList &list, ExportWhat what);

// Asks for a text file and writes the names to it in the legacy code page,
// replacing it. Nothing on an empty list or a cancelled dialog; a failure
// shows the platform's description in an error box. True when written.
bool ExportNamesCommand(const DownloadList &list, ExportWhat what);
