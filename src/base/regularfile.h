#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading files the program did not write (list, cookie and record files,
// page files): only regular files are read. A FIFO would block the reader
// for ever and a device (/dev/zero) never ends, and neither says so in its
// size; a link to a regular file is followed.

// True when path is a regular file, or a link to one. Never opens it.
bool IsRegularFile(const QString &path);

// The Chinese source; ReadRegularFile gives it in the interface's language
// (context "RegularFile"), as it does FileTooLargeText.
inline const QString NotRegularFileText = QString::fromUtf8(QT_TRANSLATE_NOOP("RegularFile", "不是普通文件"));
// A bound as the messages give it: "1 GB", "16 MB", "64 KB".
QString BoundSizeText(qint64 bytes);
// "文件过大(超过16 MB)"
QString FileTooLargeText(qint64 maxBytes);

// The whole file, when it is a regular file of at most maxBytes; else
// nullopt with the reason in *problem (the system's text when it cannot be
// opened or read, NotRegularFileText, FileTooLargeText). Opening never waits
// on a FIFO.
std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes, QString *problem = nullptr);
