#pragma once

#include "record/patentrecordfile.h"
#include "record/patentrecord.h"

#include <QList>
#include <QString>

// What the patent's record file holds, made from its patent-list row at
// analysis. Pure functions.

// "EP3123456(A1)2017-02-01|EP3123456(B1)2019-05-05" -> two publications; a
// piece without "(KIND)" is a number alone.
QList<PatentRecordFile::Publication> PublicationsOf(const QString &numberAndDate);

// The record of a row: `number` is the compact number its page names use
// ("WO2010050748"; an OPS row's with its kind, "WO2010050748A2"); the
// list's "|"-joined names and classes become arrays; the source is "ops" for
// rows of Open Patent Services, else "web". Sections are left to the caller,
// who alone knows them.
PatentRecordFile RecordOfPatent(const PatentRecord &row, const QString &number);
