/*
 * Sorts page files into groups by prefix and page number, and derives each group's verdict from
 * its clashes, its gaps, whether it is unfinished and whether its output exists. The QMap keys are
 * ordered, so the groups and each group's files and numbers come out ascending, as
 * MissingPagesText needs.
 */
#include "pdf/pagegroups.h"

#include <QCoreApplication>
#include <QMap>

#include <algorithm>

PageScan GroupPageFiles(const QStringList &fileNames)
{
    // prefix -> page number -> names
    QMap<QString, QMap<qint64, QStringList>> pages;
    PageScan scan;
    for (const QString &name : fileNames) {
        // A name that is neither a page name nor a renamed-looking one is dropped without a trace.
        if (const auto page = ParsePageName(name))
            pages[page->prefix][page->number].append(name);
        else if (LooksLikeRenamedPage(name))
            scan.skipped.append(name);
    }
    std::sort(scan.skipped.begin(), scan.skipped.end());

    for (auto group = pages.cbegin(); group != pages.cend(); ++group) {
        PageGroup out;
        out.prefix = group.key();
        for (auto page = group->cbegin(); page != group->cend(); ++page) {
            QStringList names = page.value();
            std::sort(names.begin(), names.end());
            // A duplicated number or page 0 puts all its names into clashes. The first sorted name
            // still goes into files, so the numbers stay one per page.
            if (names.size() > 1 || page.key() == 0)
                out.clashes.append(names);
            out.files.append(names.first());
            out.numbers.append(page.key());
        }
        scan.groups.append(out);
    }
    return scan;
}

QString MissingPagesText(const QList<qint64> &ascendingNumbers)
{
    QStringList ranges;
    qint64 expected = 1;
    auto addRange = [&](qint64 from, qint64 to) {
        ranges.append(from == to ? QString::number(from) : QStringLiteral("%1-%2").arg(from).arg(to));
    };
    for (qint64 number : ascendingNumbers) {
        // This skips page 0 and repeated numbers, because both are below the expected number.
        if (number < expected)
            continue;
        // For [1, 2, 5, 6, 9] this gives "3-4, 7-8". Nothing past the last number is reported, and
        // an empty list gives "".
        if (number > expected)
            addRange(expected, number - 1);
        expected = number + 1;
    }
    return ranges.join(QStringLiteral(", "));
}

QString OutcomeText(GroupOutcome outcome)
{
    switch (outcome) {
    case GroupOutcome::Join:
        return {};
    case GroupOutcome::Done:
        return QCoreApplication::translate("GroupOutcome", "完成");
    case GroupOutcome::Gap:
        return QCoreApplication::translate("GroupOutcome", "缺页");
    case GroupOutcome::Bad:
        return QCoreApplication::translate("GroupOutcome", "不合格");
    case GroupOutcome::Exists:
        return QCoreApplication::translate("GroupOutcome", "已存在");
    case GroupOutcome::Error:
        return QCoreApplication::translate("GroupOutcome", "出错");
    case GroupOutcome::Unfinished:
        return QCoreApplication::translate("GroupOutcome", "未完成");
    case GroupOutcome::Stopped:
        return QCoreApplication::translate("GroupOutcome", "已停止");
    }
    return {};
}

QString OutcomeWord(GroupOutcome outcome)
{
    switch (outcome) {
    case GroupOutcome::Done:
        return QStringLiteral("ok");
    case GroupOutcome::Gap:
        return QStringLiteral("gap");
    case GroupOutcome::Bad:
        return QStringLiteral("bad");
    case GroupOutcome::Exists:
        return QStringLiteral("exists");
    case GroupOutcome::Error:
        return QStringLiteral("error");
    // Join, Unfinished and Stopped have no word.
    default:
        return {};
    }
}

GroupVerdict PlanGroup(const PageGroup &group, bool outputExists, bool overwrite, bool unfinished)
{
    // The tests come in a fixed order: clashes, then gaps, then unfinished, then an existing
    // output. A group with both a duplicate and a gap is reported only as Error.
    if (!group.clashes.isEmpty())
        return {GroupOutcome::Error,
                QCoreApplication::translate("GroupOutcome", "页码重复或为0：%1")
                    .arg(group.clashes.join(QStringLiteral(", ")))};
    const QString missing = MissingPagesText(group.numbers);
    // The Gap text is the list of missing ranges.
    if (!missing.isEmpty())
        return {GroupOutcome::Gap, missing};
    if (unfinished)
        return {GroupOutcome::Unfinished, {}};
    if (outputExists && !overwrite)
        return {GroupOutcome::Exists, group.outputName()};
    return {GroupOutcome::Join, {}};
}

QString JoinedSizeText(qint64 bytes)
{
    // The switch to MB is at exactly 1 MiB. 1048576 bytes gives "1.00 MB", and one byte less gives
    // "1024.00 KB" after rounding.
    if (bytes >= 1024 * 1024)
        return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 2) + QStringLiteral(" MB");
    return QString::number(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
}
