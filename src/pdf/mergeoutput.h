#pragma once

#include <QString>

// The merge's texts, as the command line prints them; the window shows them
// through ShownMergeText.
namespace MergeText {
inline const QString Ready = QStringLiteral(QT_TRANSLATE_NOOP("MergeText", "准备合并"));
inline const QString Merging = QStringLiteral(QT_TRANSLATE_NOOP("MergeText", "正在合并......"));
inline const QString Panel = QStringLiteral(QT_TRANSLATE_NOOP("MergeText", "正在合并PDF文件,请稍候..."));
inline const QString NoJoinedFile = QStringLiteral(
    QT_TRANSLATE_NOOP("MergeText", "合并出错!请检查源PDF文件是否有错，或者文件路径有错！建议重新下载最小文件!"));
inline const QString Suspicious = QStringLiteral(QT_TRANSLATE_NOOP(
    "MergeText",
    "合并可能出错!请检查源PDF文件是否有错，建议看看是否可以正常打开合并文件，如果不行，请重新下载最小文件!"));
inline const QString FailedStatus = QStringLiteral(QT_TRANSLATE_NOOP("MergeText", "合并出错!"));
inline const QString FailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("MergeText", "合并出错！"));
// Never shown alone: CompletedStatus is one translatable text.
inline const QString CompletedPrefix = QStringLiteral("合并完成.");
inline const QString SourceMissing = QStringLiteral(
    QT_TRANSLATE_NOOP("MergeText", "清单中文件不存在！请清空后重新加入！"));
inline const QString BadPath = QStringLiteral(QT_TRANSLATE_NOOP("MergeText", "文件路径错误！"));
inline const QString BadName = QStringLiteral(QT_TRANSLATE_NOOP("MergeText", "文件名错误！"));
inline const QString BadType = QStringLiteral(QT_TRANSLATE_NOOP("MergeText", "文件类型错误！"));
inline const QString BadFolder = QStringLiteral(QT_TRANSLATE_NOOP("MergeText", "文件夹设置错误！"));
inline const QString CheckRefused = QStringLiteral(
    QT_TRANSLATE_NOOP("MergeText", "PDF校验完成。红色显示的为不合格的PDF文件！,建议重新下载该文件,否则不能合并."));
inline const QString AskDelete = QStringLiteral(
    QT_TRANSLATE_NOOP("MergeText", "合并完成！\r\n要删除合并前所有文件吗？"));
}

// A MergeText as the user sees it: translated when a translation is installed.
QString ShownMergeText(const QString &text);

// The message for the first thing wrong with an output path (no folder
// part, an empty or too short name, not a ".pdf" name in any letter case);
// empty when the path will do.
QString OutputPathProblem(const QString &outputPath);

// The folder part of an output path that passed OutputPathProblem.
QString OutputFolderOf(const QString &outputPath);

// The numbered copy of a list position (1 for the first row): "0001.pdf".
QString NumberedCopyName(int position);

// The joined file must lie within 10 KB per source of the sources' total
// (exactly 10 KB still passes).
bool JoinedSizePlausible(qint64 sourcesTotal, qint64 joinedSize, int sourceCount);

// "合并完成.文件大小：1536.00 KB".
QString CompletedStatus(qint64 joinedSize);

// Moves the joined file over the output in one rename that replaces any file
// there, so there is never a moment with neither file in place. Empty on
// success, else the system's reason.
QString ReplaceWithJoined(const QString &joined, const QString &output);
