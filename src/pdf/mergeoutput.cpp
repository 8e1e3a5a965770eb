/*
 * Holds the merge's pure helpers: what is wrong with an output path, its folder part, the numbered
 * names of the copies, the size test for the joined file, the completion text and the final
 * rename. Each one is independent, and the merge runner calls them in that order.
 */
#include "pdf/mergeoutput.h"

#include "base/filenames.h"
#include "base/showntext.h"

#include <QCoreApplication>
#include <QFile>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

QString ShownMergeText(const QString &text)
{
    return ShownText("MergeText", text);
}

QString OutputPathProblem(const QString &outputPath)
{
    // Without a '/' or '\\' separator there is no folder part, so the path is rejected before its
    // name is looked at.
    const qsizetype separator = LastSeparatorIndex(outputPath);
    if (separator < 0)
        return ShownMergeText(MergeText::BadPath);
    const QString name = outputPath.mid(separator + 1).trimmed();
    if (name.isEmpty())
        return ShownMergeText(MergeText::BadName);
    // The type is tested before the length, so ".pdf" alone passes this line and then fails below
    // as a bad name, while "a.txt" fails here as a bad type.
    if (name.right(4).toLower() != QLatin1String(".pdf"))
        return ShownMergeText(MergeText::BadType);
    if (name.size() < 5)
        return ShownMergeText(MergeText::BadName);
    return {};
}

QString OutputFolderOf(const QString &outputPath)
{
    const qsizetype separator = LastSeparatorIndex(outputPath);
    if (separator < 0)
        return {};
    // A file right under a root keeps the root as its folder.
    const bool root = separator == 0 || (separator == 2 && outputPath.at(1) == QLatin1Char(':'));
    return root ? outputPath.left(separator + 1) : outputPath.left(separator);
}

QString NumberedCopyName(int position)
{
    // The width of 4 is a minimum: 12 gives "0012.pdf", and 12345 gives "12345.pdf", which still
    // sorts apart from the others.
    return QStringLiteral("%1.pdf").arg(position, 4, 10, QLatin1Char('0'));
}

bool JoinedSizePlausible(qint64 sourcesTotal, qint64 joinedSize, int sourceCount)
{
    // With 3 sources totalling 1,000,000 bytes and a 975,000-byte result, the difference is 25,000
    // / 1024 ≈ 24.4 KB, which is within 30 KB, so the result passes.
    const double differenceKB = double(qAbs(sourcesTotal - joinedSize)) / 1024.0;
    return differenceKB <= 10.0 * sourceCount;
}

QString CompletedStatus(qint64 joinedSize)
{
    // The same text as MergeText::CompletedPrefix + "文件大小：" + the size.
    return QCoreApplication::translate("MergeText", "合并完成.文件大小：%1 KB")
        .arg(QString::number(double(joinedSize) / 1024.0, 'f', 2));
}

QString ReplaceWithJoined(const QString &joined, const QString &output)
{
    const auto native = [](const QString &path) {
#ifdef Q_OS_WIN
        return std::filesystem::path(path.toStdWString());
#else
        return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
    };
    std::error_code ec;
    // The rename replaces an existing target. The error_code form reports failure through ec
    // instead of throwing. On Windows the path goes in as wide characters; elsewhere it goes in as
    // the bytes QFile::encodeName gives.
    std::filesystem::rename(native(joined), native(output), ec);
    return ec ? QString::fromStdString(ec.message()) : QString();
}
