#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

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
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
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

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
