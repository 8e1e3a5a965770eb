#pragma once

#include <QByteArray>
#include <QString>

struct DemoPatent;

// The pages of the demo search service, shaped like the classic service's.
namespace DemoPages {
QByteArray startPage();
// One page (from 1) of the results for a query; total is the result count.
QByteArray resultPage(const QString &query, int page, int total);
QByteArray detailPage(const DemoPatent &patent);
// The original document: a page <select> with one option per page and a
// frame that shows the first page. pages 0: a document without pages.
QByteArray documentPage(const QString &query, const QString &nr, int pages);
QByteArray rejectionPage();
QByteArray noticePage();
QByteArray notFoundPage();
// A real one-page PDF that shows the text.
QByteArray onePagePdf(const QString &text);
// A page as the patent office scans them: A4, a bi-level 300-dpi picture
// in CCITT G4 and no text. It shows the heading and, below it, sentences
// like a patent's claims that differ from page to page (seed).
QByteArray scannedPagePdf(const QString &heading, quint32 seed);
// Those sentences, as drawn.
QStringList scannedPageLines(quint32 seed);
}
