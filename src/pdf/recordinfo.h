#pragma once

#include "record/patentrecordfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What a joined PDF carries from its patent's record: the information
// dictionary and one outline entry per section. Pure functions.
struct JoinedDocumentInfo
{
    QString title;    // "WO2010050748 QUICK SHOE CAMERA MOUNT"
    QString author;   // the applicants joined by "; "
    QString subject;  // the title
    QString keywords; // IPC then CPC classes, each once, joined by "; "
    struct Bookmark
    {
        int page = 0;
        QString label;
        bool operator==(const Bookmark &) const = default;
    };
    QList<Bookmark> bookmarks; // in page order; one page's in the service's order
};

// The outline's word for a section the service names ("CLAIMS" ->
// "权利要求书", in any letter case); any other name as it stands.
QString SectionLabel(const QString &sectionName);

// Sections whose start page is 0 or no number are left out; those past the
// joined document's end are left to the merge program, which knows it.
JoinedDocumentInfo JoinedInfoOf(const PatentRecordFile &record);

// The file given to the merge program with --info: one field a line,
// TAB-separated, texts in UTF-8 with tabs and line breaks made spaces.
QByteArray JoinInfoText(const JoinedDocumentInfo &info);
