#pragma once

#include "record/pagefilename.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules by which page files (record/pagefilename.h: "<prefix>-<NNN>.pdf")
// become one group per patent, and what a group's join comes to. Pure
// functions over names and facts; nothing here touches the disk.

struct PageGroup
{
    QString prefix;
    QStringList files;     // file names in page order
    QList<qint64> numbers; // their page numbers, ascending
    // Two names for one page ("x-001.pdf" and "x-0001.pdf") or a page 0: the
    // names concerned; nothing of such a group is joined.
    QStringList clashes;
    QString outputName() const { return prefix + QStringLiteral(".pdf"); }
};

struct PageScan
{
    QList<PageGroup> groups; // ordered by prefix
    QStringList skipped;     // names that look like pages of no group, ordered
};

// Groups the page names among the file names by prefix, each in page order.
PageScan GroupPageFiles(const QStringList &fileNames);

// The page numbers missing from 1..highest as ranges: "2, 5-7"; empty when
// the pages run 1..n without a gap.
QString MissingPagesText(const QList<qint64> &ascendingNumbers);

enum class GroupOutcome {
    Join,       // nothing stands in the way: check the pages, then join
    Done,       // "完成"
    Gap,        // "缺页"
    Bad,        // "不合格"
    Exists,     // "已存在"
    Error,      // "出错"
    Unfinished, // "未完成"
    Stopped,    // "已停止": the run was stopped before the group's turn
};

// The word the window shows (translated when a translation is installed),
// and the command line's word ("ok", "gap", "bad",
// "exists", "error"; a window-only outcome has none).
QString OutcomeText(GroupOutcome outcome);
QString OutcomeWord(GroupOutcome outcome);

struct GroupVerdict
{
    GroupOutcome outcome = GroupOutcome::Join;
    QString detail; // the missing pages, the clashing names, the output name
};

// What stands in the way of joining a group, first match wins: clashing
// names (Error), a gap (Gap), rows of the patent still unfinished in the
// download list (Unfinished), an output that exists and is not to be
// overwritten (Exists). Join when none does; the pages' check comes next.
GroupVerdict PlanGroup(const PageGroup &group, bool outputExists, bool overwrite, bool unfinished);

// "1.50 MB", "12.00 KB": the size shown beside "完成".
QString JoinedSizeText(qint64 bytes);
