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

    QString nr() const { return digits + kind; }
    QString compactDate() const; // of the first publication, "20170201"
    // The query that names the patent on detail and document pages.
    QString query() const;
};

inline constexpr int DemoResultsPerPage = 25;
inline constexpr int DemoDefaultResultCount = 60;

DemoPatent DemoPatentAt(const QString &query, int index);
// Pages of a document, from its number: 1 to 12. 0 for a number that is not one.
int DemoPageCount(const QString &digits);
