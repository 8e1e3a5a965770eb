#pragma once

#include <QString>

#include <optional>

class DownloadList;

// Shown through the translator (context "UrlReplace", the dialog's).
inline const QString UrlReplaceCaption = QStringLiteral(QT_TRANSLATE_NOOP("UrlReplace", "网址批量替换"));
inline const QString EnterFindTextText = QStringLiteral(QT_TRANSLATE_NOOP("UrlReplace", "请输入字符串！"));
inline const QString UrlReplaceDoneText = QStringLiteral(QT_TRANSLATE_NOOP("UrlReplace", "全部网址替换完成！"));
// %1 the rows that kept their Key.
inline const QString KeysKeptText = QStringLiteral(
    QT_TRANSLATE_NOOP("UrlReplace", "有 %1 行未替换：新网址已被其他行使用或为空，这些行保留原网址。"));

struct UrlReplaceResult
{
    int keysChanged = 0;
    int keysKept = 0; // the new Key belonged to another row (or was empty)
    int referersChanged = 0;
};

// Replaces every occurrence of find, letter case ignored, by replacement (as
// typed, may be empty) in every row's Key, all its alternatives included,
// and in its Referer. Neither text is trimmed. A row whose new Key would be
// another row's Key, or empty, keeps its Key; its Referer is replaced all the
// same. Nothing else of a row changes.
UrlReplaceResult ReplaceInAddresses(DownloadList &list, const QString &find, const QString &replacement);

// "替换": refuses a find text that is empty once trimmed with
// "请输入字符串！" (nullopt: the dialog stays open); otherwise replaces.
std::optional<UrlReplaceResult> UrlReplaceCommand(DownloadList &list, const QString &find, const QString &replacement);

// What "替换" says once done: "全部网址替换完成！" when no row kept its Key,
// else KeysKeptText as an error, so a kept row is never called replaced.
void ReportUrlReplace(const UrlReplaceResult &result);
