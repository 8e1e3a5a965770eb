/*
 * Turns the table snapshot of a result page into PatentRecord values and finds the page's next
 * link. HarvestRecords reads the table as pairs of rows: the title link comes from the first, the
 * bibliographic cells from the second. Each cell goes through the label-stripping and joining
 * helpers defined above it. All functions are text transforms of their arguments and keep no
 * state.
 */
#include "search/harvestrules.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");

QString cellText(const QList<DocumentSnapshot::Cell> &row, int column)
{
    // A row shorter than the column asked for gives an empty cell, so a missing column becomes an
    // empty field.
    return column < row.size() ? row.at(column).text : QString();
}
}

QString TrimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString RemoveLabel(const QString &text, const QString &label)
{
    QString result = text;
    result.remove(label, Qt::CaseInsensitive);
    return result;
}

QString 除左边一个字符(const QString &text)
{
    return text.startsWith(QLatin1Char('|')) ? text.mid(1) : text;
}

QString NamesFromCell(const QString &cellText, const QString &label, bool dropQuestionMarks)
{
    QString text = TrimSpaces(RemoveLabel(TrimSpaces(cellText), label));
    if (dropQuestionMarks)
        text = TrimSpaces(text.remove(QLatin1Char('?')));
    QStringList names;
    // For example, "Inventor: DOE JANE ?\r\nSMITH JOHN" loses its label and its "?". Each CR LF
    // line is then trimmed and blank lines are dropped, which gives "DOE JANE|SMITH JOHN".
    for (const QString &line : text.split(CrLf)) {
        const QString name = TrimSpaces(line);
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(QLatin1Char('|'));
}

QString ClassesFromCell(const QString &cellText, const QString &label)
{
    QString text = TrimSpaces(RemoveLabel(TrimSpaces(cellText), label));
    // The cell "CPC:\r\nA01B1/00\r\nA01B3/00" becomes "|A01B1/00|A01B3/00" after the replace,
    // because the label stood on its own line. Dropping the first "|" gives "A01B1/00|A01B3/00".
    return 除左边一个字符(text.replace(CrLf, QStringLiteral("|")));
}

QString NumberAndDateFromPublicationInfo(const QString &publicationInfo)
{
    const QStringList pieces = publicationInfo.split(QLatin1Char('|'));
    QString joined;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
        joined += QLatin1Char('|') + TrimSpaces(pieces.at(i)) + TrimSpaces(pieces.at(i + 1));
    return 除左边一个字符(joined).remove(QLatin1Char(' '));
}

QString PriorityDateFromCell(const QString &cellText)
{
    return TrimSpaces(RemoveLabel(TrimSpaces(cellText), ResultLabels::PriorityDate));
}

QList<PatentRecord> HarvestRecords(const DocumentSnapshot &snapshot)
{
    QList<PatentRecord> records;
    if (!snapshot.hasPagebody || !snapshot.hasTable)
        return records;
    const qsizetype rows = snapshot.tableRows.size();
    // An odd or too-short table is taken for something other than a result list and gives no
    // records.
    if (rows < 2 || rows % 2 != 0)
        return records;
    for (qsizetype i = 0; i + 1 < rows; i += 2) {
        const QList<DocumentSnapshot::Cell> &head = snapshot.tableRows.at(i);
        const QList<DocumentSnapshot::Cell> &biblio = snapshot.tableRows.at(i + 1);
        PatentRecord record;
        // Title and address come only from a link in the head row's first cell; without one, both
        // stay empty.
        if (!head.isEmpty() && head.first().hasLink) {
            record.title = TrimSpaces(head.first().linkText);
            record.detailUrl = TrimSpaces(head.first().linkHref);
        }
        // Column 0 of the bibliographic row is not read. Columns 1 to 6 hold the inventors,
        // applicants, CPC, IPC, publication info and priority date.
        record.inventors = NamesFromCell(cellText(biblio, 1), ResultLabels::Inventor, true);
        record.applicants = NamesFromCell(cellText(biblio, 2), ResultLabels::Applicant, false);
        record.cpcClasses = ClassesFromCell(cellText(biblio, 3), ResultLabels::Cpc);
        record.ipcClasses = ClassesFromCell(cellText(biblio, 4), ResultLabels::Ipc);
        const QString publicationInfo = ClassesFromCell(cellText(biblio, 5), ResultLabels::PublicationInfo);
        record.numberAndDate = NumberAndDateFromPublicationInfo(publicationInfo);
        record.priorityDate = PriorityDateFromCell(cellText(biblio, 6));
        records.append(record);
    }
    return records;
}

int FindNextLink(const DocumentSnapshot &snapshot)
{
    for (qsizetype i = 0; i < snapshot.anchors.size(); ++i) {
        const DocumentSnapshot::Anchor &anchor = snapshot.anchors.at(i);
        if (anchor.id.contains(QLatin1String("next"), Qt::CaseInsensitive)
            && TrimSpaces(anchor.text.toLower()) == QLatin1String("next"))
            return int(i);
    }
    return -1;
}
