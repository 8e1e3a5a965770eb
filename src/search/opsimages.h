#pragma once

#include "record/patentrecordfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The images inquiry of Open Patent Services
// (published-data/publication/docdb/CC.NUMBER.KIND/images), read for the one
// document instance that holds the whole document.
struct OpsFullDocument
{
    bool found = false; // a FullDocument instance offered as application/pdf
    int pages = 0;      // number-of-pages
    QString link;       // "published-data/images/WO/2010050748/A2/fullimage"
    // Its sections (name and start page as written), in the answer's order.
    QList<PatentRecordFile::Section> sections;
};

// The most pages one document of the service may have: the longest real
// ones run to a few thousand. A document that claims more is refused.
inline constexpr int MaxOpsDocumentPages = 10000;

// found is true whatever number of pages the answer claims (pages > 0).
OpsFullDocument ParseOpsFullDocument(const QByteArray &xml);

// "{base}/rest-services/<link>.pdf?Range=<page>": the address of one page.
QString OpsPageAddress(const QString &base, const QString &link, int page);
