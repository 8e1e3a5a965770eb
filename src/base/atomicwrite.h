#pragma once

#include <QByteArray>
#include <QString>

// Writing a file the program keeps for itself (a patent's record and full
// text, the kept lists, "SaveList.dat"): the bytes go to a new file beside
// the path, reach the disk (flushed and synced) and only then are renamed
// onto the path. Readers see the old file or the new one, never a part of
// one. Whatever stood at the path is replaced itself: a link planted there,
// dangling or not, is never followed, and its target is left as it was. A
// file that stood there keeps its permissions; a new one gets the usual
// ones (0666 less the umask). The folder is not created.
//
// Empty on success, else the system's reason, with the old file untouched
// and nothing left beside it. A file-size limit reads as a full disk ("No
// space left on device").
QString WriteFileAtomically(const QString &path, const QByteArray &bytes);

// Writes all of data to the open file, going on after a signal or a short
// write; false (errno set) when the file takes no more.
bool WriteAllToFile(int fd, const char *data, qsizetype size);
