#pragma once

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QRegularExpression>
#include <QStringList>

#include <exception>
#include <string>

// The marker each page of a PDF draws (see MakePdf), read back with libqpdf;
// one "?" for a page without one; empty when the file cannot be read.
inline QStringList PageMarkers(const QString &path)
{
    QStringList markers;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.toLocal8Bit().constData());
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
