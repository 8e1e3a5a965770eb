#pragma once

#include "browser/documentsnapshot.h"
#include "record/patentrecord.h"

#include <QList>
#include <QString>

// The text rules by which a result page becomes patent records. Texts come
// with CR LF line breaks; "trim" removes spaces (U+0020) only.

QString TrimSpaces(const QString &text);
// Every occurrence of the label, letter case ignored.
QString RemoveLabel(const QString &text, const QString &label);
// The text without its first character when that is "|".
QString 除左边一个字符(const QString &text);

// Inventor and applicant cells: label removed, lines trimmed, blank lines
// dropped, joined by "|". Inventor names also lose every "?".
QString NamesFromCell(const QString &cellText, const QString &label, bool dropQuestionMarks);
// CPC, IPC and publication cells: label removed, every line break becomes
// "|", a leading "|" dropped. Empty lines stay as empty pieces.
QString ClassesFromCell(const QString &cellText, const QString &label);
// "EP1 (A1)|2017-02-01|EP1 (B1)|2019-05-05" -> "EP1(A1)2017-02-01|EP1(B1)2019-05-05";
// a last piece without a partner is dropped.
QString NumberAndDateFromPublicationInfo(const QString &publicationInfo);
QString PriorityDateFromCell(const QString &cellText);

namespace ResultLabels {
inline const QString Inventor = QStringLiteral("Inventor:");
inline const QString Applicant = QStringLiteral("Applicant:");
inline const QString Cpc = QStringLiteral("CPC:");
inline const QString Ipc = QStringLiteral("IPC:");
inline const QString PublicationInfo = QStringLiteral("Publication info:");
inline const QString PriorityDate = QStringLiteral("Priority Date:");
}

// Every result of the page in order, one record per pair of table rows; none
// at all unless the table has an even number of rows, at least two. Records
// without a DetailUrl are kept here (AddPatentRecords skips them).
QList<PatentRecord> HarvestRecords(const DocumentSnapshot &snapshot);

// The position among the page's A elements of the next-page link: the first
// whose id contains "next" (case ignored) and whose text, lower-cased and
// trimmed, is "next". -1 when there is none.
int FindNextLink(const DocumentSnapshot &snapshot);
