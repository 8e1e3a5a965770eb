#pragma once

#include "record/patentrecord.h"

#include <QString>

#include <optional>

struct DownloadItem;

// The command line's text form of patent-list rows and queued downloads: one
// line each, fields joined by TAB (TabSeparatedLine: control characters
// inside a field become spaces, so a line always holds its fields).

// TITLE NUMBERANDDATE INVENTORS APPLICANTS CPC IPC PRIORITYDATE DETAILURL [FAMILYID]
// The ninth field only when the family is known, so rows without one read
// as they always did.
QString PatentRecordLine(const PatentRecord &record);
// nullopt unless the line has eight or nine fields and a detail address.
std::optional<PatentRecord> ParsePatentRecordLine(const QString &line);
// KEY NAME TYPE FOLDER REFERER
QString DownloadRowLine(const DownloadItem &item);
