#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// What the copy dialog does when a file of the same name is already in the
// destination folder; the numbers are the option indexes stored as "OpIndex".
enum class CopyRule {
    Skip = 1,
    Overwrite = 2,
    Rename = 3,
    SameSizeAndTimeOverwrite = 4, // else rename
    SameSizeOverwrite = 5,        // else rename
};
inline constexpr CopyRule DefaultCopyRule = CopyRule::SameSizeAndTimeOverwrite;

// The option caption of a rule.
QString CopyRuleCaption(CopyRule rule);
// "1".."5" as a rule; anything else is the default.
CopyRule CopyRuleFromText(const QString &text);

enum class CopyAction { Skip, Overwrite, Rename };

struct FileFacts
{
    qint64 size = 0;
    QDateTime modified;
};
// Size and modification time, or nullopt when they cannot be read.
std::optional<FileFacts> ReadFileFacts(const QString &path);

// The rule's answer for an existing target. Rules 4 and 5 overwrite when the
// facts of either file cannot be read; times compare to the second.
CopyAction DecideCopyAction(CopyRule rule, const std::optional<FileFacts> &source,
                            const std::optional<FileFacts> &target);

// A path split for copying: the folder up to and including the last
// separator, the base name and the extension after the name's last dot. An
// extension of more than six characters belongs to the base name.
// "/in/a.b.pdf" -> "/in/", "a.b", "pdf"; "/in/x.abcdefg" -> "/in/", "x.abcdefg", "".
struct SplitPath
{
    QString folder;
    QString base;
    QString extension;
};
SplitPath SplitCopyPath(const QString &path);

// Base name plus ".extension" when there is one.
QString JoinName(const QString &base, const QString &extension);

// The base name without a trailing counter "[n]" (n all digits), unless that
// leaves nothing: "a[005]" -> "a", "a[x]" -> "a[x]", "[003]" -> "[003]".
QString StemWithoutCounter(const QString &base);

// The first free name for the source's name in the folder: the plain stem,
// then stem[001], stem[002] ... "a.pdf" with a.pdf present -> "a[001].pdf".
QString FreeBracketedTarget(const QString &sourcePath, const QString &destinationFolder,
                            const std::function<bool(const QString &)> &exists);
