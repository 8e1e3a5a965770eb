/*
 * Decides how the copy dialog treats a name clash and builds the new names. The stored option text
 * becomes a rule, and the rule plus both files' size and time becomes an action. For a rename, the
 * source path is split into folder, base and extension, any trailing [n] counter is dropped, and
 * numbered names are tried until one is free.
 */
#include "tools/copyrules.h"

#include "base/filenames.h"
#include "base/folders.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// Empty text is no counter, so "a[]" keeps its brackets.
bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}
}

QString CopyRuleCaption(CopyRule rule)
{
    switch (rule) {
    case CopyRule::Skip:
        return QCoreApplication::translate("CopyRule", "跳过");
    case CopyRule::Overwrite:
        return QCoreApplication::translate("CopyRule", "覆盖");
    case CopyRule::Rename:
        return QCoreApplication::translate("CopyRule", "自动重命名");
    case CopyRule::SameSizeAndTimeOverwrite:
        return QCoreApplication::translate("CopyRule", "文件大小和修改时间均相同：覆盖；否则：自动重命名");
    case CopyRule::SameSizeOverwrite:
        return QCoreApplication::translate("CopyRule", "文件大小相同：覆盖；否则：自动重命名");
    }
    // Reached only by a value outside the enum.
    return {};
}

CopyRule CopyRuleFromText(const QString &text)
{
    bool ok = false;
    // The text is trimmed first, so " 3 " gives Rename; "0", "6" or "x" give the default.
    const int index = text.trimmed().toInt(&ok);
    return ok && index >= 1 && index <= 5 ? CopyRule(index) : DefaultCopyRule;
}

std::optional<FileFacts> ReadFileFacts(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return FileFacts{info.size(), info.lastModified()};
}

CopyAction DecideCopyAction(CopyRule rule, const std::optional<FileFacts> &source,
                            const std::optional<FileFacts> &target)
{
    switch (rule) {
    case CopyRule::Skip:
        return CopyAction::Skip;
    case CopyRule::Overwrite:
        return CopyAction::Overwrite;
    case CopyRule::Rename:
        return CopyAction::Rename;
    case CopyRule::SameSizeAndTimeOverwrite:
    case CopyRule::SameSizeOverwrite:
        break;
    }
    // A missing side, such as a target gone after the existence check, makes rules 4 and 5
    // overwrite.
    if (!source || !target)
        return CopyAction::Overwrite;
    bool same = source->size == target->size;
    if (rule == CopyRule::SameSizeAndTimeOverwrite)
        same = same && source->modified.toSecsSinceEpoch() == target->modified.toSecsSinceEpoch();
    return same ? CopyAction::Overwrite : CopyAction::Rename;
}

SplitPath SplitCopyPath(const QString &path)
{
    const qsizetype separator = LastSeparatorIndex(path);
    // The folder keeps its separator, so folder + JoinName(base, extension) rebuilds the path.
    SplitPath split{path.left(separator + 1), path.mid(separator + 1), {}};
    const qsizetype dot = split.base.lastIndexOf(QLatin1Char('.'));
    // The characters after the last dot: "a.b.pdf" has dot 3, so length is 7 - 3 - 1 = 3. No dot,
    // or a trailing dot (length 0), leaves the whole name as the base.
    const qsizetype length = split.base.size() - dot - 1;
    if (dot >= 0 && length > 0 && length <= 6) {
        split.extension = split.base.mid(dot + 1);
        split.base.truncate(dot);
    }
    return split;
}

QString JoinName(const QString &base, const QString &extension)
{
    return extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
}

QString StemWithoutCounter(const QString &base)
{
    if (!base.endsWith(QLatin1Char(']')))
        return base;
    // open <= 0 keeps a name that is only a counter, such as "[003]", which would otherwise become
    // empty.
    const qsizetype open = base.lastIndexOf(QLatin1Char('['));
    if (open <= 0)
        return base;
    // The text between the brackets: "a[005]" has open 1, and mid(2, 6 - 1 - 2) gives "005".
    if (!allDigits(QStringView(base).mid(open + 1, base.size() - open - 2)))
        return base;
    return base.left(open);
}

QString FreeBracketedTarget(const QString &sourcePath, const QString &destinationFolder,
                            const std::function<bool(const QString &)> &exists)
{
    const SplitPath split = SplitCopyPath(sourcePath);
    // The existing counter is dropped first, so copying a[001].pdf next to a.pdf and a[001].pdf
    // gives a[002].pdf, not a[001][001].pdf.
    const QString stem = StemWithoutCounter(split.base);
    const QString folder = WithTrailingSeparator(destinationFolder);
    QString candidate = folder + JoinName(stem, split.extension);
    // The counter is padded to three digits (1 -> "001") and has no cap; the loop ends only when
    // exists returns false.
    for (int n = 1; exists(candidate); ++n)
        candidate = folder + JoinName(stem + QStringLiteral("[%1]").arg(n, 3, 10, QLatin1Char('0')), split.extension);
    return candidate;
}
