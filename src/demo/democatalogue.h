#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The made-up patents of the demo search service. Every query has its own
// stable list of results; a patent's page count follows from its number, so
// document pages need nothing but the number.
struct DemoPublication
{
    QString number; // "EP1234567"
    QString kind;   // "A1"
    QString date;   // "2017-02-01"
};

struct DemoPatent
{
    QString country = QStringLiteral("EP");
    QString digits; // "1234567"
    QString kind;   // "A1"
    QString title;
    QStringList inventors;
    QStringList applicants;
    QStringList cpcClasses;
    QStringList ipcClasses;
    QList<DemoPublication> publications;
    QString priorityDate;
    QString familyId; // results of the demo's Open Patent Services only

    QString nr() const { return digits + kind; }
    QString compactDate() const; // of the first publication, "20170201"
    // The query that names the patent on detail and document pages.
    QString query() const;
};

inline constexpr int DemoResultsPerPage = 25;
inline constexpr int DemoDefaultResultCount = 60;

DemoPatent DemoPatentAt(const QString &query, int index);
// The same result as the demo's Open Patent Services gives it: the results
// come in families of two to four members (sizes 3, 2, 4, 2, again and
// again), each member of another authority (WO, EP, US, CN, in an order
// that turns from family to family) and a year apart, with the family's
// title, parties and classes.
DemoPatent DemoOpsPatentAt(const QString &query, int index);
// The demo's Open Patent Services asked for one EP number ("pn=EP1000001",
// letter case and spaces ignored): that number's application (A1) and its
// granted patent (B1, two years on), with one title, parties and family, as
// the live service answers. Empty for any other query.
QList<DemoPatent> DemoOpsPublicationsOf(const QString &query);
// Pages of a document, from its number: 1 to 12. 0 for a number that is not one.
int DemoPageCount(const QString &digits);
// Pages of a publication of the demo's Open Patent Services: DemoPageCount,
// and one more for an EP B publication, which holds its claims in three
// languages; so an A1 and a B1 of one number differ.
int DemoOpsPageCount(const QString &country, const QString &digits, const QString &kind);
// What a page's sentences are drawn from: the same number and page, the
// same words.
quint32 DemoPageSeed(const QString &digits, int page);
