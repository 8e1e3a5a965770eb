/*
 * Builds a row's target path from its folder, name and type, and narrows a row's Name and Type to
 * what may name a file. The type tests compare ASCII letters, folding case by hand.
 */
#include "download/downloaditem.h"

#include "base/filenames.h"
#include "base/folders.h"
#include "download/listfile.h"

QString TargetPath(const QString &folder, const QString &name, const QString &type)
{
    // Example: folder "d", name "a" and type "pdf" give "d", a separator, then "a.pdf"; an empty
    // type adds no dot.
    QString path = WithTrailingSeparator(folder) + name;
    if (!type.isEmpty())
        path += QLatin1Char('.') + type;
    return path;
}

QString TargetPath(const DownloadItem &item)
{
    return TargetPath(item.folder, item.name, item.type);
}

QString ListedType(const QString &type)
{
    // Example: "html" passes, "tar.gz" fails on the dot, "mp3" fails on the digit and "xhtmls"
    // fails on its length of 6.
    if (type.isEmpty() || type.size() > 5)
        return {};
    for (const QChar c : type) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return {};
    }
    return type;
}

void CleanNameAndType(DownloadItem &item)
{
    item.name = SafeFileName(item.name);
    // A name left as only blanks falls back to the key's default name instead of naming a file
    // with spaces.
    if (item.name.trimmed().isEmpty())
        item.name = DefaultNameOf(item.key);
    item.type = ListedType(item.type);
}

namespace {
// Type words are ASCII; no other character folds to one of these letters.
// Cheap enough for the counters that walk the whole list every second.
bool isWord(const QString &type, QLatin1StringView lowerWord)
{
    if (type.size() != lowerWord.size())
        return false;
    for (qsizetype i = 0; i < type.size(); ++i) {
        char16_t c = type.at(i).unicode();
        // Only A to Z are folded, so "HTML" matches "html" while any non-ASCII character never
        // matches.
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        if (c != char16_t(lowerWord.at(i).unicode()))
            return false;
    }
    return true;
}
}

bool IsWebPageType(const QString &type)
{
    return isWord(type, QLatin1StringView("htm")) || isWord(type, QLatin1StringView("html"));
}

bool IsWebPageOrXmlType(const QString &type)
{
    return IsWebPageType(type) || isWord(type, QLatin1StringView("xml"));
}
