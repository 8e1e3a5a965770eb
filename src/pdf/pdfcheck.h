#pragma once

#include <QString>

class MergeListModel;
class MergeView;

// The extension of a path or address, without the dot and in the letter case
// of the input: the last segment after any separator, cut at its last "#",
// then what follows its last "."; empty when there is no dot or the result is
// longer than six characters.
QString ExtensionOf(const QString &path);

// The check of one file: true unless its name ends in ".pdf" (any letter
// case) and its content does not begin with "%PDF".
bool PassesPdfCheck(const QString &path);

// Shown translated in the context "PdfCheck".
inline const QString CheckingText = QStringLiteral(QT_TRANSLATE_NOOP("PdfCheck", "正在校验所有PDF文件,请稍候..."));
inline const QString CheckPassedText = QStringLiteral(QT_TRANSLATE_NOOP("PdfCheck", "PDF校验完成。所有PDF文件合格！"));
inline const QString CheckFailedText = QStringLiteral(
    QT_TRANSLATE_NOOP("PdfCheck", "PDF校验完成。红色显示的为不合格的PDF文件！,建议重新下载该文件."));

// 校验全部PDF: paints every row black, then red each row whose name ends in
// ".pdf" but whose content does not begin with "%PDF". True when no row
// turned red; false for an empty list (which is left untouched). The view
// gets the progress panel and the check button's state.
bool CheckAllPdf(MergeListModel &list, MergeView &view);
