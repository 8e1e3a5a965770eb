#pragma once

#include <QString>

#include <optional>

// The names of a patent's page files: written when its pages are queued for
// download ("<prefix>-<NNN>", the download adding ".pdf") and read back when
// they are grouped for the join.

// "001", "012", "999", "1000".
QString PageNumberText(int page);

// "Widget-EP1" and 12 -> "Widget-EP1-012", the name a page's row is queued
// under.
QString PageFileName(const QString &prefix, int page);

struct PageName
{
    QString prefix;
    qint64 number = 0;
};

// "Widget-EP1-012.pdf" -> {"Widget-EP1", 12}: three or more digits after the
// last "-", the extension in any letter case. "x-01.pdf", "x-001[001].pdf",
// "x-001.txt" and a number too long to count are not pages.
std::optional<PageName> ParsePageName(const QString &fileName);

// A name that looks like a page but belongs to no group: a page name with a
// rename counter behind its number, "x-001[001].pdf".
bool LooksLikeRenamedPage(const QString &fileName);

// The name a download row was queued under, from its Name now: a rename
// counter at the end is dropped ("x-001[002]" -> {"x", 1}); nullopt when the
// rest is no page name.
std::optional<PageName> QueuedPageName(const QString &rowName);
