#pragma once

#include "base/linereader.h"
#include "download/downloaditem.h"

#include <QList>
#include <QString>

#include <optional>

class DownloadList;

// A download list file: one row a line,
// KEY[<TAB>NAME[<TAB>TYPE[<TAB>FOLDER[<TAB>REFERER]]]], UTF-8. KEY may hold up
// to three alternatives joined by "|". Blank lines and lines starting with "#"
// are skipped. A missing NAME is the last path segment of the first address
// without its extension; a missing TYPE is that segment's extension when it
// is 1 to 5 letters; a missing FOLDER is the given default. NAME goes
// through SafeFileName and a TYPE that is not 1 to 5 ASCII letters is taken
// as empty, so that neither adds a path part.
QList<DownloadItem> ParseDownloadListText(const QString &text, const QString &defaultFolder);

// Reads a list file as its lines come (LineReader: a regular file, or
// standard input for "-" where allowed), at most ListFileMaxBytes; nullopt
// with the reason in *error when it can't be read. A watched signal ends a
// read of standard input early with the rows so far.
std::optional<QList<DownloadItem>> ReadDownloadListFile(const QString &path, const QString &defaultFolder,
                                                        QString *error = nullptr,
                                                        StandardInput standardInput = StandardInput::Refused);
// Far more than a list of a million rows takes (the benchmark's are 40 MB).
inline constexpr qint64 LongestListFileBytes = qint64(1) << 30;
// LongestListFileBytes, or less for a test (LoweredForTests).
qint64 ListFileMaxBytes();

// The name and type a bare address gives.
QString DefaultNameOf(const QString &address);
QString DefaultTypeOf(const QString &address);

// Appends the rows; rows whose Key is already listed are skipped silently.
// Returns how many were added.
int AppendDownloadRows(DownloadList &list, const QList<DownloadItem> &rows);
