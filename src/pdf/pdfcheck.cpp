/*
 * Checks the PDFs of the merge list by content. A path's extension decides whether the file is
 * tested at all, and the file sniffer decides whether it really is a PDF. CheckAllPdf runs this
 * test over every row, flags the failed rows in the model and drives the view's progress panel and
 * check button.
 */
#include "pdf/pdfcheck.h"

#include "download/sniff.h"
#include "base/showntext.h"
#include "pdf/mergelist.h"
#include "pdf/mergeview.h"

#include <QCoreApplication>

QString ExtensionOf(const QString &path)
{
    QString rest = path;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        rest = rest.mid(slash + 1);
    // The "#" fragment is cut before the dot is looked for, so "a.pdf#page=2" gives "pdf".
    const qsizetype hash = rest.lastIndexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest = rest.left(hash);
    const qsizetype dot = rest.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    rest = rest.mid(dot + 1).trimmed();
    // Longer tails count as no extension: "report.final_version" gives empty.
    return rest.size() > 6 ? QString() : rest;
}

bool PassesPdfCheck(const QString &path)
{
    // Only files named as PDFs are tested; others pass.
    if (ExtensionOf(path).toLower() != QLatin1String("pdf"))
        return true;
    return SniffFileTypeReduced(path) == QLatin1String("pdf");
}

bool CheckAllPdf(MergeListModel &list, MergeView &view)
{
    const int rows = list.rowCount();
    if (rows == 0)
        return false;
    // The button stays disabled for the whole pass and is enabled again only after the panel is
    // hidden.
    view.setCheckButtonEnabled(false);
    view.setProgressRange(rows);
    view.setProgressValue(0);
    view.showProgressPanel(ShownText("PdfCheck", CheckingText));

    // All flags are cleared first, so a file that passes now no longer shows as failed from an
    // earlier check.
    for (int row = 0; row < rows; ++row)
        list.setFailed(row, false);
    bool allPassed = true;
    for (int row = 0; row < rows; ++row) {
        view.setProgressValue(row + 1);
        if (PassesPdfCheck(list.item(row).key))
            continue;
        list.setFailed(row, true);
        allPassed = false;
    }

    view.setProgressValue(0);
    view.hideProgressPanel();
    view.setCheckButtonEnabled(true);
    return allPassed;
}
