#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QThread;

// The pages of a PDF as libqpdf counts them; -1 when it cannot be read.
// Strict, as a finished file must read: with its cross-reference table
// whole and nothing repaired, so a file cut short (a full disk) does not
// read, however many of its pages got written. Otherwise as the merge
// program reads its inputs, repaired where it can be.
int PdfPageCount(const QString &path, bool strict);

// A joined file's pages against those it was joined from.
struct JoinedPages
{
    int expected = -1; // the inputs' pages together; -1 when one cannot be read
    int found = -1;    // the joined file's, read strictly
    bool whole() const { return expected > 0 && found == expected; }
};

JoinedPages CountJoinedPages(const QString &joined, const QStringList &inputs);

// CountJoinedPages on a thread of its own, so that a large file never holds
// up the caller's thread; done is called on context's thread with the
// count, unless context is gone first or disconnects from the returned
// thread. The thread deletes itself once done; wait() on it before context
// is destroyed when its end must be certain.
QThread *StartCountingJoinedPages(QObject *context, const QString &joined, const QStringList &inputs,
                                  const std::function<void(const JoinedPages &)> &done);

// Shown translated in the context "JoinedPages": %1 the pages read, %2
// the pages joined.
inline const QString IncompleteJoinText = QStringLiteral(
    QT_TRANSLATE_NOOP("JoinedPages", "合并后的文件不完整：读出 %1 页，应为 %2 页"));
QString IncompleteJoinDetail(const JoinedPages &pages);
