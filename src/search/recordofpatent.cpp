/*
 * Turns one patent-list row into a PatentRecordFile: each "|"-joined field is split into trimmed,
 * non-empty pieces, and each number-and-date piece is parsed into number, kind and date.
 */
#include "search/recordofpatent.h"

#include "search/opsbiblio.h"

#include <QRegularExpression>

namespace {
QStringList pieces(const QString &joined)
{
    QStringList list;
    // "A | | B" gives "A" and "B"; an empty text gives an empty list.
    for (const QString &piece : joined.split(QLatin1Char('|'))) {
        const QString text = piece.trimmed();
        if (!text.isEmpty())
            list.append(text);
    }
    return list;
}
}

QList<PatentRecordFile::Publication> PublicationsOf(const QString &numberAndDate)
{
    // The groups are the text before the "(", the text inside it, and everything after ")"; a
    // piece with more than one pair of parentheses does not match and is kept whole as the number.
    static const QRegularExpression form(QStringLiteral("^([^()]*)\\(([^()]*)\\)(.*)$"));
    QList<PatentRecordFile::Publication> publications;
    for (QString piece : pieces(numberAndDate)) {
        // Spaces go before matching, so "EP 3123456 (A1) 2017-02-01" gives "EP3123456", "A1" and
        // "2017-02-01".
        piece.remove(QLatin1Char(' '));
        const QRegularExpressionMatch match = form.match(piece);
        if (match.hasMatch())
            publications.append({match.captured(1), match.captured(2), match.captured(3)});
        else
            publications.append({piece, QString(), QString()});
    }
    return publications;
}

PatentRecordFile RecordOfPatent(const PatentRecord &row, const QString &number)
{
    PatentRecordFile record;
    record.number = number;
    record.publications = PublicationsOf(row.numberAndDate);
    record.title = row.title;
    record.applicants = pieces(row.applicants);
    record.inventors = pieces(row.inventors);
    record.ipc = pieces(row.ipcClasses);
    record.cpc = pieces(row.cpcClasses);
    record.priorityDate = row.priorityDate;
    record.familyId = row.familyId;
    // The source is chosen from the detail URL alone.
    const bool ops = IsOpsDetailUrl(row.detailUrl);
    record.source = ops ? QStringLiteral("ops") : QStringLiteral("web");
    record.detailUrl = row.detailUrl;
    return record;
}
