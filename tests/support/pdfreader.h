#pragma once

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <exception>
#include <memory>
#include <string>
#include <vector>

// Reads the file into pdf, its warnings unsaid; throws as libqpdf does.
inline void OpenPdf(QPDF &pdf, const QString &path)
{
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.toLocal8Bit().constData());
}

// The pages of the PDFs one after the other, as one PDF; written with
// libqpdf.
inline QByteArray JoinedPdf(const QList<QByteArray> &pdfs)
{
    QPDF joined;
    joined.emptyPDF();
    QPDFPageDocumentHelper pages(joined);
    std::vector<std::unique_ptr<QPDF>> read; // their pages are copied when the result is written
    for (const QByteArray &pdf : pdfs) {
        read.push_back(std::make_unique<QPDF>());
        read.back()->processMemoryFile("part", pdf.constData(), size_t(pdf.size()));
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*read.back()).getAllPages())
            pages.addPage(page, false);
    }
    QPDFWriter writer(joined);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// The marker each page of a PDF draws (see MakePdf), read back with libqpdf;
// one "?" for a page without one; empty when the file cannot be read.
inline QStringList PageMarkers(const QString &path)
{
    QStringList markers;
    try {
        QPDF pdf;
        OpenPdf(pdf, path);
        static const QRegularExpression shown(QStringLiteral("\\(([^)]*)\\) Tj"));
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            std::string content;
            Pl_String sink("content", nullptr, content);
            page.pipeContents(&sink);
            const auto match = shown.match(QString::fromStdString(content));
            markers << (match.hasMatch() ? match.captured(1) : QStringLiteral("?"));
        }
    } catch (const std::exception &) {
        return {};
    }
    return markers;
}

// The outline of a PDF as "LABEL@PAGE" (pages 1-based, "?" when the entry
// opens no page of the document), in the outline's order; the information
// dictionary's texts by key ("Title", "Author", ...). Read with libqpdf.
struct PdfFacts
{
    bool read = false;
    QStringList outline;
    QMap<QString, QString> info;
};

inline PdfFacts ReadPdfFacts(const QString &path)
{
    PdfFacts facts;
    try {
        QPDF pdf;
        OpenPdf(pdf, path);
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        QPDFOutlineDocumentHelper outlines(pdf);
        for (QPDFOutlineObjectHelper &item : outlines.getTopLevelOutlines()) {
            QPDFObjectHandle destination = item.getDestPage();
            QString page = QStringLiteral("?");
            for (std::size_t i = 0; i < pages.size(); ++i) {
                if (destination.isIndirect() && destination.getObjGen() == pages[i].getObjectHandle().getObjGen())
                    page = QString::number(i + 1);
            }
            facts.outline << QString::fromStdString(item.getTitle()) + QLatin1Char('@') + page;
        }
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (info.isDictionary()) {
            for (const std::string &key : info.getKeys()) {
                if (info.getKey(key).isString())
                    facts.info.insert(QString::fromStdString(key.substr(1)),
                                      QString::fromStdString(info.getKey(key).getUTF8Value()));
            }
        }
        facts.read = true;
    } catch (const std::exception &) {
    }
    return facts;
}
