/*
 * Counts PDF pages with libqpdf to check a joined file against its inputs, either directly or on a
 * worker thread that reports back on a context object's thread.
 */
#include "pdf/joinedpages.h"

#include "base/showntext.h"

#include <QFile>
#include <QThread>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <memory>

int PdfPageCount(const QString &path, bool strict)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // Strict mode turns recovery off, so a damaged cross-reference table throws instead of
        // being rebuilt.
        pdf.setAttemptRecovery(!strict);
        pdf.processFile(QFile::encodeName(path).constData());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception &) {
        return -1;
    }
}

JoinedPages CountJoinedPages(const QString &joined, const QStringList &inputs)
{
    JoinedPages pages;
    pages.found = PdfPageCount(joined, true);
    int expected = 0;
    for (const QString &input : inputs) {
        const int count = PdfPageCount(input, false);
        // One unreadable input leaves expected at -1, so whole() is false, while found is already
        // filled in.
        if (count < 0)
            return pages;
        expected += count;
    }
    pages.expected = expected;
    return pages;
}

QThread *StartCountingJoinedPages(QObject *context, const QString &joined, const QStringList &inputs,
                                  const std::function<void(const JoinedPages &)> &done)
{
    // Shared by the worker lambda and the finished handler, so the result lives until both are
    // done. The worker writes it before finished is emitted.
    auto result = std::make_shared<JoinedPages>();
    QThread *thread = QThread::create([result, joined, inputs] { *result = CountJoinedPages(joined, inputs); });
    QObject::connect(thread, &QThread::finished, context, [result, done] { done(*result); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

QString IncompleteJoinDetail(const JoinedPages &pages)
{
    // qMax shows an unreadable count (-1) as 0.
    return ShownText("JoinedPages", IncompleteJoinText).arg(qMax(0, pages.found)).arg(qMax(0, pages.expected));
}
