/*
 * Builds the bytes of the demo search service's HTML pages and PDFs. Every HTML page goes through
 * document(), which wraps an escaped title and a ready-made body in one fixed page with a header
 * bar, so query and patent text is escaped with html() before it enters a body. Result pages take
 * their rows from DemoPatentAt and link onward through resultsAddress; detail and document pages
 * carry a patent's query string on to the next address. PDFs are put together by PdfOfObjects from
 * a list of object texts: onePagePdf sets Helvetica text, and scannedPagePdf draws the page with
 * QPainter, turns it into a Leptonica 1-bit picture and embeds its G4 encoding.
 */
#include "demo/demopages.h"

#include "demo/democatalogue.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <leptonica/allheaders.h>

namespace {
// A PDF of these objects, numbered from 1 (the first is the catalog), with
// its cross-reference table.
QByteArray PdfOfObjects(const QList<QByteArray> &objects)
{
    // The header's length counts into every offset recorded below, so any change to it is picked
    // up only because the offsets are measured, not fixed.
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Each offset is the byte position of that object's "N 0 obj" line, which the
        // cross-reference table must give exactly for readers to find the object.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    // Where the table starts; the trailer repeats it after startxref.
    const qsizetype xref = pdf.size();
    // The table has one entry more than the objects because entry 0 is the free-list head, e.g.
    // five objects give "0 6".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // /Root 1 0 R makes it a precondition that the first object in the list is the catalog.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}
// Replaces <, >, & and the double quote with entities; every piece of query or patent text passes
// through here before it goes into markup.
QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

// Only the title is escaped here; the body is inserted as given, so callers must escape their
// parts. The result is UTF-8, matching the meta charset.
QByteArray document(const QString &title, const QString &body)
{
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
               "<style>body{font-family:sans-serif;margin:8px} td{vertical-align:top;padding:2px 8px}"
               " #header{background:#2b3f7b;color:#fff;padding:6px}"
               " #header a{color:#fff}</style></head>\n<body>\n"
               "<div id=\"header\"><a href=\"/?locale=en_EP\">Espacenet</a> &ndash; demo search service</div>\n"
               "%2\n</body></html>\n")
        .arg(html(title), body)
        .toUtf8();
}

// The label, then each item on its own line after a <br>, all escaped; with no items the cell
// holds just the label.
QString lines(const QString &label, const QStringList &items)
{
    QString cell = html(label);
    for (const QString &item : items)
        cell += QStringLiteral("<br>") + html(item);
    return cell;
}

// The "results" item is added only when the total differs from the default, and the service reads
// a missing "results" as that default, so the short address gives the same page. The string is
// percent-encoded; callers still escape it for the href because of the & separators.
QString resultsAddress(const QString &query, int page, int total)
{
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("query"), query);
    q.addQueryItem(QStringLiteral("page"), QString::number(page));
    if (total != DemoDefaultResultCount)
        q.addQueryItem(QStringLiteral("results"), QString::number(total));
    q.addQueryItem(QStringLiteral("locale"), QStringLiteral("en_EP"));
    return QStringLiteral("/searchResults?") + q.toString(QUrl::FullyEncoded);
}
}

namespace DemoPages {
// A GET form to /searchResults with the query field filled in, so one click gives a result page.
QByteArray startPage()
{
    return document(QStringLiteral("Espacenet - search"),
                    QStringLiteral("<div id=\"pagebody\"><h2>Smart search</h2>"
                                   "<form action=\"/searchResults\" method=\"get\">"
                                   "<input type=\"text\" name=\"query\" id=\"query\" size=\"40\" value=\"widget\">"
                                   "<input type=\"hidden\" name=\"locale\" value=\"en_EP\">"
                                   " <input type=\"submit\" id=\"searchButton\" value=\"Search\"></form>"
                                   "<p>Every query gives %1 results, %2 a page.</p></div>")
                        .arg(DemoDefaultResultCount)
                        .arg(DemoResultsPerPage));
}

QByteArray resultPage(const QString &query, int page, int total)
{
    // Page count rounded up and at least 1, e.g. with 25 a page a total of 60 gives (60 + 24) / 25
    // = 3, and a total of 0 still shows "Page 1 of 1".
    const int pages = qMax(1, (total + DemoResultsPerPage - 1) / DemoResultsPerPage);
    // Out-of-range page numbers show the first or the last page instead of an empty table.
    page = qBound(1, page, pages);
    QString body = QStringLiteral("<div id=\"pagebody\"><p>Approximately %1 results found for: <b>%2</b></p>\n"
                                  "<table class=\"application\" id=\"resultsTable\">\n")
                       .arg(QString::number(total), html(query));
    const int first = (page - 1) * DemoResultsPerPage;
    // The last page may be partial: page 3 of 60 results covers indexes 50 to 59.
    const int last = qMin(total, first + DemoResultsPerPage);
    for (int index = first; index < last; ++index) {
        const DemoPatent patent = DemoPatentAt(query, index);
        QStringList publication;
        for (const DemoPublication &p : patent.publications)
            publication << QStringLiteral("%1 (%2)").arg(p.number, p.kind) << p.date;
        body += QStringLiteral(
                    "<tr><td colspan=\"7\"><span class=\"number\">%1.</span> "
                    "<a class=\"publicationLinkClass\" href=\"/publicationDetails/biblio?%2\">%3</a></td></tr>\n")
                    .arg(QString::number(index + 1), html(patent.query()), html(patent.title));
        body += QStringLiteral("<tr><td><input type=\"checkbox\"></td><td>%1</td><td>%2</td><td>%3</td><td>%4</td>"
                               "<td>%5</td><td>%6</td></tr>\n")
                    .arg(lines(QStringLiteral("Inventor:"), patent.inventors),
                         lines(QStringLiteral("Applicant:"), patent.applicants),
                         lines(QStringLiteral("CPC:"), patent.cpcClasses),
                         lines(QStringLiteral("IPC:"), patent.ipcClasses),
                         lines(QStringLiteral("Publication info:"), publication),
                         html(QStringLiteral("Priority Date: ") + patent.priorityDate));
    }
    body += QStringLiteral("</table>\n<p class=\"pagination\">");
    // Previous appears only after page 1 and Next only before the last page, so page 1 of 1 has
    // neither link.
    if (page > 1)
        body += QStringLiteral("<a id=\"previousPageLink\" href=\"%1\">Previous</a> ")
                    .arg(html(resultsAddress(query, page - 1, total)));
    body += QStringLiteral("Page %1 of %2").arg(page).arg(pages);
    if (page < pages)
        body += QStringLiteral(" <a id=\"nextPageLink\" href=\"%1\">Next</a>")
                    .arg(html(resultsAddress(query, page + 1, total)));
    body += QStringLiteral("</p></div>");
    return document(QStringLiteral("Results - Espacenet"), body);
}

// The link to the original document reuses the patent's query string, so the document page sees
// the same number and kind items as the detail page.
QByteArray detailPage(const DemoPatent &patent)
{
    return document(QStringLiteral("Bibliographic data: EP%1 (%2)").arg(patent.digits, patent.kind),
                    QStringLiteral("<div id=\"pagebody\"><h2>Bibliographic data: EP%1 (%2)</h2><p>%3</p>"
                                   "<p><a id=\"originalDocumentLink\" href=\"/publicationDetails/originalDocument?%4\">"
                                   "Original document</a></p></div>")
                        .arg(patent.digits, patent.kind, html(patent.title), html(patent.query())));
}

QByteArray documentPage(const QString &query, const QString &nr, int pages)
{
    // The frame's PDF address is derived from the incoming query: ND and DB are dropped,
    // flavour=plainPage and pageNumber=1 added, so the frame always opens the first page.
    QUrlQuery pdf(query);
    pdf.removeAllQueryItems(QStringLiteral("ND"));
    pdf.removeAllQueryItems(QStringLiteral("DB"));
    pdf.addQueryItem(QStringLiteral("flavour"), QStringLiteral("plainPage"));
    pdf.addQueryItem(QStringLiteral("pageNumber"), QStringLiteral("1"));
    QString options;
    // With pages 0 the selector is empty and the text reads "of 0"; the frame still asks for page
    // 1, which the PDF handler answers with 404.
    for (int page = 1; page <= pages; ++page)
        options += QStringLiteral("<option value=\"%1\">%1</option>").arg(page);
    return document(
        QStringLiteral("Original document: %1").arg(nr),
        QStringLiteral("<div id=\"pagebody\"><h2>Original document: %1</h2>"
                       "<form>Page: <select id=\"pageSelector\" name=\"page\">%2</select>"
                       " of %3</form>\n"
                       "<iframe id=\"pdfDocumentFrame\" name=\"pdfDocumentFrame\" width=\"600\" height=\"800\""
                       " src=\"/espacenetDocument.pdf?%4\"></iframe></div>")
            .arg(html(nr), options, QString::number(pages), html(pdf.toString(QUrl::FullyEncoded))));
}

QByteArray rejectionPage()
{
    // The frame loads /demo/notice, which the service answers with noticePage.
    return QByteArrayLiteral("<!DOCTYPE html>\n<html><head><title>Request rejected</title></head><body>\n"
                             "<h1>Espacenet has rejected your request</h1>\n"
                             "<p>You have exceeded the limit of requests. Please wait and try again.</p>\n"
                             "<iframe src=\"/demo/notice\" width=\"400\" height=\"60\"></iframe>\n</body></html>\n");
}

QByteArray noticePage()
{
    return QByteArrayLiteral("<!DOCTYPE html>\n<html><body><p>Fair use notice.</p></body></html>\n");
}

QByteArray notFoundPage()
{
    return QByteArrayLiteral("<!DOCTYPE html>\n<html><body><h2>Not found</h2></body></html>\n");
}

QByteArray onePagePdf(const QString &text)
{
    QByteArray escaped;
    // toLatin1 turns characters outside Latin-1 into '?'. Parentheses and backslashes get a
    // backslash because the text sits inside a PDF literal string.
    for (const char c : text.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    // 28-point text whose baseline starts 72 points from the left and 720 from the bottom of the
    // page.
    const QByteArray content = "BT /F1 28 Tf 72 720 Td (" + escaped + ") Tj ET\n";
    // The references (2 0 R, 4 0 R, 5 0 R) depend on this order: catalog, pages, page, content,
    // font.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    return PdfOfObjects(objects);
}
}

namespace {
// 32 nouns the sentences pick from.
const char *const ClaimWords[] = {"holder",   "clamp",    "frame",   "spring",  "bearing", "shaft",  "housing",
                                  "lever",    "bracket",  "sensor",  "signal",  "circuit", "device", "surface",
                                  "portion",  "element",  "member",  "opening", "channel", "valve",  "piston",
                                  "cylinder", "pressure", "chamber", "outlet",  "inlet",   "layer",  "coating",
                                  "plate",    "groove",   "flange",  "sleeve"};
// 2480 × 3508 pixels is 210 × 297 mm at 300 dpi.
constexpr int PageWidthPx = 2480; // A4 at 300 dpi
constexpr int PageHeightPx = 3508;
}

QStringList DemoPages::scannedPageLines(quint32 seed)
{
    // A generator seeded with seed alone, so repeating a call with the same seed gives the same
    // lines.
    QRandomGenerator random(seed);
    // bounded(32) picks an index from 0 to 31.
    const auto word = [&random] { return QLatin1String(ClaimWords[random.bounded(int(std::size(ClaimWords)))]); };
    QStringList lines;
    // Six claims of three lines each: 18 lines.
    for (int claim = 1; claim <= 6; ++claim) {
        lines << QStringLiteral("%1. A %2 comprising a %3 and a %4,").arg(claim).arg(word(), word(), word())
              << QStringLiteral("wherein the %1 is connected to the %2").arg(word(), word())
              << QStringLiteral("by a %1 arranged in the %2.").arg(word(), word());
    }
    return lines;
}

QByteArray DemoPages::scannedPagePdf(const QString &heading, quint32 seed)
{
    QImage picture(PageWidthPx, PageHeightPx, QImage::Format_Grayscale8);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(48); // 11.5 pt
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Baselines start 300 px down and step 110 px; 20 lines (heading, blank, 18 claim lines)
        // end at 300 + 19 × 110 = 2390, well inside 3508.
        int y = 300;
        // The empty string leaves a blank line between heading and claims.
        for (const QString &line : QStringList{heading, QString()} + scannedPageLines(seed)) {
            painter.drawText(300, y, line);
            y += 110;
        }
    }
    // Bi-level, as scanned: 1 is black in Leptonica's picture.
    Pix *pix = pixCreate(PageWidthPx, PageHeightPx, 1);
    // Leptonica pads each row to whole 32-bit words, so row y starts y × wpl words in; 2480 bits
    // need 78 words.
    l_uint32 *data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    for (int y = 0; y < PageHeightPx; ++y) {
        const uchar *row = picture.constScanLine(y);
        l_uint32 *line = data + std::ptrdiff_t(y) * wpl;
        for (int x = 0; x < PageWidthPx; ++x) {
            // Pixels darker than mid-grey, including the antialiased edges of the text, become
            // black bits; the rest stay white.
            if (row[x] < 128)
                SET_DATA_BIT(line, x);
        }
    }
    L_COMP_DATA *compressed = nullptr;
    // Encodes the picture with CCITT Group 4; on failure compressed stays null.
    pixGenerateCIData(pix, L_G4_ENCODE, 0, 0, &compressed);
    pixDestroy(&pix);
    // Without the G4 data the page falls back to a text PDF with just the heading.
    if (!compressed)
        return onePagePdf(heading);
    // The bytes are copied out before the compressed data is destroyed on the next line.
    const QByteArray g4(reinterpret_cast<const char *>(compressed->datacomp), qsizetype(compressed->nbytescomp));
    // Whether the encoder's 1 bits mean black; passing it as /BlackIs1 keeps the text black on
    // white in a viewer.
    const bool blackIs1 = compressed->minisblack != 0;
    l_CIDataDestroy(&compressed);

    // Scales the image's unit square to the page: 2480 / 300 × 72 = 595.2 and 3508 / 300 × 72 =
    // 841.92 points, A4.
    const QByteArray content = "q 595.2 0 0 841.92 0 0 cm /Im1 Do Q\n";
    // /K -1 tells the CCITTFaxDecode filter the data is pure Group 4; /Length must be the byte
    // count of g4.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.2 841.92] /Contents 4 0 R"
        " /Resources << /XObject << /Im1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(PageWidthPx) + " /Height "
            + QByteArray::number(PageHeightPx)
            + " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode"
              " /DecodeParms << /K -1 /Columns "
            + QByteArray::number(PageWidthPx) + " /Rows " + QByteArray::number(PageHeightPx) + " /BlackIs1 "
            + (blackIs1 ? "true" : "false") + " >> /Length " + QByteArray::number(g4.size()) + " >>\nstream\n" + g4
            + "\nendstream",
    };
    return PdfOfObjects(objects);
}
