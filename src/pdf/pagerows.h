#pragma once

#include "pdf/pagegroups.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class DownloadList;

// How the download list's rows map onto patents: a patent is the rows that
// one analysis queued for it, Name "<prefix>-<NNN>" as queued and the same
// Folder.

// Folders compared as paths: separators and a trailing one do not matter.
bool SameFolder(const QString &a, const QString &b);

// The queued page name of a row: the Name it was queued under when known
// (queuedNames by Key), else its Name without a rename counter.
std::optional<PageName> RowPageName(const DownloadList &list, int row, const QHash<QString, QString> &queuedNames);

// The prefixes of the folder's patents that still have a row waiting,
// downloading or failed.
QSet<QString> UnfinishedPrefixes(const DownloadList &list, const QString &folder,
                                 const QHash<QString, QString> &queuedNames = {});

// A finished row as the automatic join takes it: Done, Type "pdf" and Percent
// "100%" or "已存在，跳过".
bool RowReadyForJoin(const DownloadList &list, int row);

// The files of a patent in page order when every row of it is ready and its
// pages run 1..n, one row per page; empty otherwise.
QStringList PatentFilesWhenComplete(const DownloadList &list, const QString &folder, const QString &prefix,
                                    const QHash<QString, QString> &queuedNames = {});
