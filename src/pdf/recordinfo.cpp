/*
 * Turns a patent record into the document information and outline of a joined PDF, then writes
 * them as the tab-separated text given to the merge program. JoinedInfoOf builds the title,
 * author, subject, keywords and page-sorted bookmarks. JoinInfoText writes only non-empty fields
 * and flattens tabs and line breaks, so each field stays on its own line.
 */
#include "pdf/recordinfo.h"

#include <QHash>

#include <algorithm>

namespace {
QString field(QString text)
{
    // A tab or line break inside a value would split a field or a line of the info text, so each
    // becomes a space.
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

QStringList eachOnce(QStringList list)
{
    // Empty entries are dropped before duplicates are removed: ["A", "", "A", "B"] gives "A" and
    // "B", joined later as "A; B".
    list.removeAll(QString());
    list.removeDuplicates();
    return list;
}
}

QString SectionLabel(const QString &sectionName)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("BIBLIOGRAPHY"), QStringLiteral("著录项目")},
        {QStringLiteral("ABSTRACT"), QStringLiteral("摘要")},
        {QStringLiteral("DESCRIPTION"), QStringLiteral("说明书")},
        {QStringLiteral("CLAIMS"), QStringLiteral("权利要求书")},
        {QStringLiteral("DRAWINGS"), QStringLiteral("附图")},
        {QStringLiteral("SEARCH_REPORT"), QStringLiteral("检索报告")},
        {QStringLiteral("AMENDED_CLAIMS"), QStringLiteral("修改后的权利要求书")},
    };
    // The lookup uses the trimmed, upper-cased name, but an unknown name comes back untrimmed and
    // in its own letter case.
    return labels.value(sectionName.trimmed().toUpper(), sectionName);
}

JoinedDocumentInfo JoinedInfoOf(const PatentRecordFile &record)
{
    JoinedDocumentInfo info;
    // With no title the number stands alone: "WO1" and an empty title give "WO1". Otherwise one
    // space joins the two.
    info.title = record.title.isEmpty() ? record.number : record.number + QLatin1Char(' ') + record.title;
    info.author = eachOnce(record.applicants).join(QStringLiteral("; "));
    info.subject = record.title;
    info.keywords = eachOnce(record.ipc + record.cpc).join(QStringLiteral("; "));
    for (const PatentRecordFile::Section &section : record.sections) {
        bool number = false;
        // The ok flag tells "0" apart from text that is no number. The check below drops both,
        // along with negative pages.
        const int page = section.startPage.trimmed().toInt(&number);
        if (number && page > 0)
            info.bookmarks.append({page, SectionLabel(section.name)});
    }
    // stable_sort keeps sections that start on the same page in the record's order.
    std::stable_sort(info.bookmarks.begin(), info.bookmarks.end(),
                     [](const auto &a, const auto &b) { return a.page < b.page; });
    return info;
}

QByteArray JoinInfoText(const JoinedDocumentInfo &info)
{
    QString text;
    const std::pair<const char *, const QString *> fields[] = {
        {"title", &info.title}, {"author", &info.author}, {"subject", &info.subject}, {"keywords", &info.keywords}};
    for (const auto &[key, value] : fields) {
        if (!value->isEmpty())
            text += QLatin1String(key) + QLatin1Char('\t') + field(*value) + QLatin1Char('\n');
    }
    for (const JoinedDocumentInfo::Bookmark &bookmark : info.bookmarks)
        text += QStringLiteral("bookmark\t%1\t%2\n").arg(bookmark.page).arg(field(bookmark.label));
    return text.toUtf8();
}
