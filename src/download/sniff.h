#pragma once

#include <QString>

// The reduced sniffer of the PDF check: reads at most the first 1024 + 1
// bytes. "pdf" exactly when the file exists and begins with "%PDF"; empty for
// a missing, empty or unreadable file.
QString SniffFileTypeReduced(const QString &path);
