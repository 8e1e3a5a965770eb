#pragma once

#include <QString>

// Bytes read from disk by the sniffers, summed over calls (for checks that
// the reading limits hold).
struct SniffStats
{
    qint64 bytesRead = 0;
    qint64 filesOpened = 0;
};

// 打开文件判断文件类型: the type word of a file's content, a lower-case
// extension without the dot ("pdf", "caj", "htm", ...), or empty when the
// content is not recognised or no regular file is at the path. Reads at most
// 10241 bytes from the start and 128 from the end; a file under 3072 bytes is
// read whole within those. Never fails towards the caller.
QString 打开文件判断文件类型(const QString &path, SniffStats *stats = nullptr);

// The reduced sniffer of the PDF check: reads at most the first 1024 + 1
// bytes. "pdf" exactly when the file exists and begins with "%PDF"; empty for
// a missing, empty or unreadable file.
QString SniffFileTypeReduced(const QString &path);
QString SniffFileTypeReduced(const QString &path, SniffStats *stats);
