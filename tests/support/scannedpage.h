#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// A scanned page as the patent office serves them: a bi-level picture at
// 300 dpi, one per page, no text. Each line of words is drawn at a known
// place, in pixels from the picture's top left.
struct ScannedLine
{
    QString text;
    QRect where; // filled in: the line's box in pixels
};
struct ScannedPage
{
    int widthPx = 1200;
    int heightPx = 700;
    QList<ScannedLine> lines;
    // Scanned sideways: the words run bottom to top (90) or upside down
    // (180); `where` is then left empty.
    int turned = 0;
};

// A PDF of the pages (the picture as a 1-bit Flate image filling the page);
// draws the lines and records where each went. With textPage, a first page
// that carries real text ("Typed text") comes before them.
QByteArray ScannedPdf(QList<ScannedPage> &pages, bool textPage = false);
