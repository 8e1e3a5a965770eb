/*
 * Builds a small PDF in memory by appending numbered objects, noting each one's byte offset, and
 * then writing the cross-reference table from those offsets. Objects 1 to 3 are the catalog, the
 * page tree and a Helvetica font. Each page then takes three numbers in a row: its page
 * dictionary, its content stream and its image. The image is random noise, so it barely compresses
 * and its stored size follows `imageBytes`. The same seed always gives the same bytes.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

// A PDF of `pages` pages, each a line of text over a grey image of about
// `imageBytes` compressed bytes, the way scanned patent pages come.
inline QByteArray MakeScannedPdf(int pages, int imageBytes, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    // Object numbers come from the order of calls: the n-th call becomes object n. The calls must
    // therefore run in the order that the references in the bodies assume.
    auto object = [&](const QByteArray &body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(4 + 3 * i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        const int page = 4 + 3 * i;
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> "
               "/XObject << /Im1 "
               + QByteArray::number(page + 2) + " 0 R >> >> /Contents " + QByteArray::number(page + 1) + " 0 R >>");
        const QByteArray content = qCompress("q 595 0 0 842 0 0 cm /Im1 Do Q BT /F1 12 Tf 40 40 Td (page "
                                             + QByteArray::number(i + 1) + ") Tj ET\n")
                                       .mid(4);
        object("<< /Length " + QByteArray::number(content.size()) + " /Filter /FlateDecode >>\nstream\n" + content
               + "\nendstream");
        // Noise does not compress: the stored image is about imageBytes.
        QByteArray pixels(imageBytes, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(pixels.data()), pixels.size() / 4);
        const QByteArray image = qCompress(pixels, 1).mid(4);
        // The size is chosen so that width × 100 rows at 8 bits fill the buffer. For example,
        // 20000 bytes gives a 200 × 100 image.
        object("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(imageBytes / 100)
               + " /Height 100 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length "
               + QByteArray::number(image.size()) + " >>\nstream\n" + image + "\nendstream");
    }
    const qsizetype xref = out.size();
    // Entry 0 is the head of the free list, so the table has one more entry than there are
    // objects.
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}
