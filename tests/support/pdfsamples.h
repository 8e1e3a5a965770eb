#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// The cross-reference table and trailer after objects written at offsets,
// object 1 the catalogue.
inline QByteArray WithCrossReferences(QByteArray out, const QList<qsizetype> &offsets)
{
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Small, valid PDFs written as text: one page per marker, each page drawing
// its marker, so a joined file's page order can be read back. padding adds
// that many bytes of comment to the first page's content.
inline QByteArray MakePdf(const QStringList &pageMarkers, int padding = 0)
{
    QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray &body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const int pages = int(pageMarkers.size());
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents "
               + QByteArray::number(5 + 2 * i) + " 0 R >>");
        QByteArray content = "BT /F1 24 Tf 72 720 Td (" + pageMarkers.at(i).toLatin1() + ") Tj ET\n";
        if (i == 0 && padding > 0)
            content += "%" + QByteArray(padding, 'x') + "\n";
        object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    return WithCrossReferences(out, offsets);
}

// A MakePdf of exactly that many bytes, its first page padded; empty when
// the pages alone take more.
inline QByteArray MakePdfOfSize(const QStringList &pageMarkers, qint64 bytes)
{
    qint64 padding = bytes - MakePdf(pageMarkers).size() - 2; // "%" and a line end
    for (int attempt = 0; attempt < 8 && padding > 0; ++attempt) {
        const QByteArray pdf = MakePdf(pageMarkers, int(padding));
        if (pdf.size() == bytes)
            return pdf;
        padding += bytes - pdf.size(); // longer numbers in the table and lengths
    }
    return {};
}

// A PDF written as text from its objects' bodies, numbered from 1 as
// listed; the first is the catalogue.
inline QByteArray PdfOfObjects(const QList<QByteArray> &objects)
{
    QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (const QByteArray &body : objects) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    return WithCrossReferences(out, offsets);
}

inline QByteArray PdfStream(const QByteArray &dictionary, const QByteArray &data)
{
    return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Letter pages without text, each drawing one bi-level CCITT picture that
// claims width x height pixels on eight bytes of data, as a damaged or
// hostile scan does. `where` it is drawn: "page" (a picture of the page's),
// "form" (a picture inside a form), "mask" (the soft mask of a one-pixel
// picture) or "inline" (in the page's content, BI ... EI). The pages share
// their objects: four pages take little more than one.
inline QByteArray ClaimingPicturePdf(const QByteArray &where, int width, int height, int pages = 1)
{
    const QByteArray size = QByteArray::number(width) + " /Height " + QByteArray::number(height);
    const QByteArray fax =
        " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns "
        + QByteArray::number(width) + " >>";
    const QByteArray data(8, '\0');
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += "3 0 R ";
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>"};
    if (where == "inline") {
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>"
                << PdfStream({},
                             "q 612 0 0 792 0 0 cm BI /W " + QByteArray::number(width) + " /H "
                                 + QByteArray::number(height) + " /CS /G /BPC 1 /F /CCF /DP << /K -1 /Columns "
                                 + QByteArray::number(width) + " >> ID " + data + " EI Q\n");
        return PdfOfObjects(objects);
    }
    objects
        << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /X1 5 0 R >> >> /Contents 4 0 R >>"
        << PdfStream({}, "q 612 0 0 792 0 0 cm /X1 Do Q\n");
    const QByteArray claiming = PdfStream("/Type /XObject /Subtype /Image /Width " + size + fax, data);
    if (where == "form")
        objects << PdfStream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Im1 6 0 R >> >>",
                             "/Im1 Do\n");
    else if (where == "mask")
        objects << PdfStream(
            "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R",
            "\xFF");
    objects << claiming;
    return PdfOfObjects(objects);
}

// A Letter page without text whose forms nest `levels` deep, each drawing
// the next `fan` times: fan^levels rectangles, more than any rendering gets
// through, and nothing a dictionary declares says so.
inline QByteArray NestedFormsPdf(int levels = 6, int fan = 40)
{
    QByteArray draws;
    for (int i = 0; i < fan; ++i)
        draws += "/F Do\n";
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /F 5 0 R >> >> "
        "/Contents 4 0 R >>",
        PdfStream({}, draws)};
    for (int level = 1; level < levels; ++level)
        objects << PdfStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /F "
                                 + QByteArray::number(objects.size() + 2) + " 0 R >> >>",
                             draws);
    objects << PdfStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", "0 0 612 792 re f\n");
    return PdfOfObjects(objects);
}

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
