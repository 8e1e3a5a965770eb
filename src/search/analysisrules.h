#pragma once

#include "record/patentrecord.h"

#include <QString>
#include <QStringList>

// The rules by which a patent's detail address and document page become
// page PDF addresses. Pure functions: no browser, no list.

// The query keys kept for the document page and for the page PDFs.
const QStringList &DocumentQueryKeys(); // cc= nr= kc= ft= nd= date= db= locale=
const QStringList &PdfQueryKeys();      // the same without nd= and db=

// The detail address with every "&amp;" (any letter case) made "&".
QString DetailKey(const QString &detailUrl);
// The pieces of the query (after the first "?") that begin, letter case
// ignored, with one of the keys, in their order and spelling, joined by "&".
// Empty when there is no "?" or no such piece.
QString FilteredQuery(const QString &address, const QStringList &keys);

QString DocumentPageUrl(const QString &host, const QString &documentQuery);
// Page k (from 1) of the document as a PDF.
QString PagePdfUrl(const QString &host, const QString &pdfQuery, int page);

// "<h1>Espacenet has rejected your request</h1>" without "<h1>Espacenet</h1>".
bool IsRejectionPage(const QString &html);

// Pages above this count are taken for a broken page, not a document: a
// number of that size would queue more rows than memory holds.
inline constexpr int MaxDocumentPages = 99999;

struct PageCount
{
    enum Outcome { Failure, NoPdf, Pages };
    Outcome outcome = Failure;
    int pages = 0;
};
// The value of the last "<option value=" of the markup.
PageCount PageCountFromMarkup(const QString &html);

// The patent's number text without spaces; the number its files are named
// after, that text cut before its first "(" ("WO2010050748"); and the name
// prefix of its files: title, "-" and that number.
QString CompactNumber(const QString &numberAndDate);
QString NameNumber(const QString &compactNumber);
QString NamePrefix(const QString &title, const QString &compactNumber);
// The number a row's pages, record and full text are named after. A row of
// Open Patent Services is one publication, so its number keeps the kind of
// its detail address ("EP1000001A1"): the A1 and the B1 of one number are
// two documents. A web row's is NameNumber of its compact number.
QString FileNumber(const PatentRecord &record);

// Which rows a run takes, and whether it clears their status first.
enum class AnalysisSelection { Unanalysed, Selected, Failed, NoPdf, All };
bool RowIsTaken(const PatentRecord &record, AnalysisSelection selection);
bool SelectionResetsStatus(AnalysisSelection selection);
// The menu captions, in menu order.
QString AnalysisSelectionCaption(AnalysisSelection selection);
