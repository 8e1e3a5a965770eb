/*
 * Turns a patent's detail address into document-page and page-PDF addresses, reads the page count
 * from a document page's markup, and derives the numbers and name prefixes that files are called
 * by. A key list feeds FilteredQuery, whose result goes with a host into DocumentPageUrl or
 * PagePdfUrl. PageCountFromMarkup caps its answer at MaxDocumentPages. The selection functions
 * decide which rows a run takes and caption each menu entry. The only state is the two key lists,
 * built once on first call.
 */
#include "search/analysisrules.h"

#include "search/harvestrules.h"
#include "search/opsbiblio.h"

#include <QCoreApplication>

#include <cmath>

const QStringList &DocumentQueryKeys()
{
    // Each key ends in "=", so "nr=" cannot match a longer name that shares its start, such as
    // "nrx=".
    static const QStringList keys{QStringLiteral("cc="), QStringLiteral("nr="),    QStringLiteral("kc="),
                                  QStringLiteral("ft="), QStringLiteral("nd="),    QStringLiteral("date="),
                                  QStringLiteral("db="), QStringLiteral("locale=")};
    return keys;
}

const QStringList &PdfQueryKeys()
{
    static const QStringList keys{QStringLiteral("cc="), QStringLiteral("nr="),   QStringLiteral("kc="),
                                  QStringLiteral("ft="), QStringLiteral("date="), QStringLiteral("locale=")};
    return keys;
}

QString DetailKey(const QString &detailUrl)
{
    QString key = detailUrl;
    // Case is ignored, so "&AMP;" and "&Amp;" also become "&".
    return key.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
}

QString FilteredQuery(const QString &address, const QStringList &keys)
{
    const qsizetype mark = address.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return {};
    QStringList kept;
    // Only the text after the first "?" counts, and empty pieces from "&&" are skipped. With
    // PdfQueryKeys, "a?CC=EP&db=x&&NR=1" keeps "CC=EP&NR=1": the match ignores case, but the kept
    // pieces keep their own.
    for (const QString &piece : address.mid(mark + 1).split(QLatin1Char('&'))) {
        if (piece.isEmpty())
            continue;
        for (const QString &key : keys) {
            if (piece.startsWith(key, Qt::CaseInsensitive)) {
                kept.append(piece);
                break;
            }
        }
    }
    return kept.join(QLatin1Char('&'));
}

QString DocumentPageUrl(const QString &host, const QString &documentQuery)
{
    return host + QStringLiteral("/publicationDetails/originalDocument?") + documentQuery;
}

QString PagePdfUrl(const QString &host, const QString &pdfQuery, int page)
{
    return host + QStringLiteral("/espacenetDocument.pdf?") + pdfQuery
        + QStringLiteral("&flavour=plainPage&pageNumber=") + QString::number(page)
        + QStringLiteral("&#view=Fit&toolbar=0&statusbar=0&messages=0&navpanes=0&scrollbar=0");
}

bool IsRejectionPage(const QString &html)
{
    // Both tests are needed, so markup that also holds the plain "<h1>Espacenet</h1>" heading is
    // not taken for a rejection.
    return html.contains(QLatin1String("<h1>Espacenet has rejected your request</h1>"), Qt::CaseInsensitive)
        && !html.contains(QLatin1String("<h1>Espacenet</h1>"), Qt::CaseInsensitive);
}

PageCount PageCountFromMarkup(const QString &html)
{
    const QString lower = html.toLower();
    const QString marker = QStringLiteral("<option value=");
    const qsizetype last = lower.lastIndexOf(marker);
    const QString piece = last < 0 ? lower : lower.mid(last + marker.size());
    const qsizetype close = piece.indexOf(QLatin1Char('>'));
    if (close < 0)
        return {PageCount::Failure, 0};
    QString value = piece.left(close);
    value = TrimSpaces(value.remove(QLatin1Char('"')));
    bool isNumber = false;
    // For "<option value=\" 7\">" the text between the marker and ">" is "\" 7\"". Dropping the
    // quotes and trimming gives "7", so the result is 7 pages. A non-numeric or infinite value
    // gives NoPdf; only a missing ">" gives Failure.
    const double number = value.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        return {PageCount::NoPdf, 0};
    // Halves go to the even neighbour, as the whole-number conversion always did.
    const double whole = std::nearbyint(number);
    // A value that rounds to 0 (such as 0.4) gives NoPdf, and so do negatives and counts above
    // MaxDocumentPages.
    if (whole <= 0 || whole > MaxDocumentPages)
        return {PageCount::NoPdf, 0};
    return {PageCount::Pages, int(whole)};
}

QString CompactNumber(const QString &numberAndDate)
{
    QString number = numberAndDate;
    return number.remove(QLatin1Char(' '));
}

QString NameNumber(const QString &compactNumber)
{
    const qsizetype bracket = compactNumber.indexOf(QLatin1Char('('));
    return bracket < 0 ? compactNumber : compactNumber.left(bracket);
}

QString NamePrefix(const QString &title, const QString &compactNumber)
{
    return title + QLatin1Char('-') + NameNumber(compactNumber);
}

QString FileNumber(const PatentRecord &record)
{
    const OpsDocId id = OpsDocIdFromDetailUrl(record.detailUrl);
    // An address that yields a valid OPS id keeps its kind. Otherwise "WO 2010050748 (A1)" loses
    // its spaces and is cut at "(", which gives "WO2010050748".
    return id.isValid() ? id.compact() : NameNumber(CompactNumber(record.numberAndDate));
}

bool RowIsTaken(const PatentRecord &record, AnalysisSelection selection)
{
    switch (selection) {
    case AnalysisSelection::Unanalysed:
        return record.status.isEmpty();
    case AnalysisSelection::Selected:
        return record.selected;
    case AnalysisSelection::Failed:
        return record.status == PatentStatus::Failed;
    case AnalysisSelection::NoPdf:
        // The status is lower-cased before the comparison, so "无PDF" and "无pdf" both take the row.
        return record.status.toLower() == QStringLiteral("无pdf");
    case AnalysisSelection::All:
        return true;
    }
    // Reached only for a value outside the enumeration: such a selection takes no row.
    return false;
}

bool SelectionResetsStatus(AnalysisSelection selection)
{
    // Unanalysed takes only rows whose status is already empty, so it alone has nothing to clear.
    return selection != AnalysisSelection::Unanalysed;
}

QString AnalysisSelectionCaption(AnalysisSelection selection)
{
    switch (selection) {
    case AnalysisSelection::Unanalysed:
        return QCoreApplication::translate("AnalysisSelection", "分析未分析项");
    case AnalysisSelection::Selected:
        return QCoreApplication::translate("AnalysisSelection", "分析选中项");
    case AnalysisSelection::Failed:
        return QCoreApplication::translate("AnalysisSelection", "分析失败项");
    case AnalysisSelection::NoPdf:
        return QCoreApplication::translate("AnalysisSelection", "分析无PDF项");
    case AnalysisSelection::All:
        return QCoreApplication::translate("AnalysisSelection", "分析全部");
    }
    return {};
}
