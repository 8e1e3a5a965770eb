#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The names of the regular files in the folder that match "*.PDF" in any
// letter case, hidden ones included, sorted by name; nullopt when the folder
// cannot be read. Such names that are no regular file (a FIFO, a device, a
// dangling link) are never listed: they go to *notRegular.
std::optional<QStringList> ListPdfFiles(const QString &folder, QStringList *notRegular = nullptr);

// The note beside the folder when names were left out: "（已跳过2个不是普通文件的PDF名称）".
QString NotRegularPdfNote(qsizetype count);

// The folder the merge window opens on: SaveFolder when it names an existing
// folder; otherwise the file-system root, which then becomes SaveFolder for
// the whole program.
QString MergeStartFolder();

// "All.pdf" in the folder: the output path the window starts with.
QString StartOutputPath(const QString &folder);

// 在combo中查找: whether the items hold the text in any letter case.
bool HoldsIgnoringCase(const QStringList &items, const QString &text);

// Shown translated in the context "PdfFiles".
inline const QString OutputMissingText = QStringLiteral(QT_TRANSLATE_NOOP("PdfFiles", "该文件不存在"));

// The merge window's messages after a click in the folder tree.
QString FolderUnreachableText(const QString &dirName); // "目录:X 无法访问！"
QString FolderRefusedText(const QString &dirName);     // "目录:X 拒绝访问！"
