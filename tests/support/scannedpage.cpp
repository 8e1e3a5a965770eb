#include "support/scannedpage.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {
constexpr int Dpi = 300;

// The picture's rows packed 8 pixels a byte, 1 for white (DeviceGray).
QByteArray packedRows(const QImage &mono)
{
    const QImage image = mono.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    const int rowBytes = (image.width() + 7) / 8;
    QByteArray bits;
    bits.reserve(rowBytes * image.height());
    const bool whiteIsOne = qGray(image.color(1)) > 127;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int i = 0; i < rowBytes; ++i)
            bits.append(char(whiteIsOne ? row[i] : ~row[i]));
    }
    return bits;
}
}

QByteArray ScannedPdf(QList<ScannedPage> &pages, bool textPage)
{
    QByteArray out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray &body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
        return offsets.size();
    };
    const int count = int(pages.size()) + (textPage ? 1 : 0);
    QByteArray kids;
    for (int i = 0; i < count; ++i)
        kids += QByteArray::number(4 + 3 * i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    if (textPage) {
        object(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 288 168] /Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R >>");
        const QByteArray content = "BT /F1 14 Tf 30 80 Td (Typed text) Tj ET\n";
        object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
        object("<< >>"); // keeps three objects a page
    }
    for (ScannedPage &page : pages) {
        // Drawn upright, then turned as the scanner turned it.
        const bool sideways = page.turned == 90 || page.turned == 270;
        QImage picture(sideways ? page.heightPx : page.widthPx, sideways ? page.widthPx : page.heightPx,
                       QImage::Format_Grayscale8);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(48); // 11.5 pt at 300 dpi
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        int y = 100;
        for (ScannedLine &line : page.lines) {
            const QRect box = metrics.tightBoundingRect(line.text);
            painter.drawText(80, y, line.text);
            line.where = page.turned == 0 ? box.translated(80, y) : QRect();
            y += 120;
        }
        painter.end();
        if (page.turned == 180)
            picture = picture.mirrored(true, true);
        else if (page.turned != 0)
            picture = picture.transformed(QTransform().rotate(-page.turned));
        const double widthPt = page.widthPx * 72.0 / Dpi;
        const double heightPt = page.heightPx * 72.0 / Dpi;
        const int number = int(offsets.size()) + 1;
        const QByteArray size = QByteArray::number(widthPt, 'f', 2) + ' ' + QByteArray::number(heightPt, 'f', 2);
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + size + "] /Resources << /XObject << /Im1 "
               + QByteArray::number(number + 2) + " 0 R >> >> /Contents " + QByteArray::number(number + 1) + " 0 R >>");
        const QByteArray content = "q " + QByteArray::number(widthPt, 'f', 2) + " 0 0 "
            + QByteArray::number(heightPt, 'f', 2) + " 0 0 cm /Im1 Do Q\n";
        object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
        const QByteArray image = qCompress(packedRows(picture), 9).mid(4);
        object("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(page.widthPx) + " /Height "
               + QByteArray::number(page.heightPx)
               + " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /FlateDecode /Length "
               + QByteArray::number(image.size()) + " >>\nstream\n" + image + "\nendstream");
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}
