#pragma once

#include "record/patentrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

class PatentList;

// "每个同族只保留一个": of the rows that share a family id, one stays. Rows
// without a family id always stay.

// The publishing authorities in order of preference, from the setting's
// text ("EP, WO,us" -> {"EP", "WO", "US"}).
QStringList FamilyAuthorities(const QString &setting);
// The setting's preference, or EP, WO, US, GB when it holds none.
QStringList FamilyAuthoritiesFromSettings();

// The authority of a row: the letters its first publication number starts
// with ("EP3123456(A1)2017-02-01" -> "EP").
QString RowAuthority(const PatentRecord &row);

// The positions of the rows that go: of each family, all but the one that
// comes first by the authorities' order (any authority not named after
// those that are), then by its earliest publication date, then by its place
// in the list. In ascending order.
QList<int> RowsBeyondOnePerFamily(const QList<PatentRecord> &rows, const QStringList &authorities);

// Removes those rows from the list; returns how many.
int KeepOnePerFamily(PatentList &list, const QStringList &authorities);

// What the search window's status bar says after the command; %1 how many went.
// Translated where shown.
inline const QString OnePerFamilyText = QStringLiteral(
    QT_TRANSLATE_NOOP("FamilyFilter", "每个同族只保留一个：删除了 %1 个同族专利"));
