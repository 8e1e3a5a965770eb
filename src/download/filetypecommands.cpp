/*
 * Implements two user commands that report through the prompter. One asks for a file and shows its
 * sniffed type, or an unknown-type notice. The other runs CorrectFileType over every list row, but
 * only while no downloads are active, and then reports how many rows were corrected.
 */
#include "download/filetypecommands.h"

#include "base/prompter.h"
#include "base/showntext.h"
#include "download/downloadlist.h"
#include "download/downloadsactive.h"
#include "download/sniff.h"
#include "download/typecorrection.h"

#include <QCoreApplication>

void ShowTypeOfChosenFile()
{
    // Every file, with or without a dot in its name.
    const std::optional<QStringList> chosen = prompter().openFiles(QString(), QStringLiteral("*.* (*)"));
    // A cancelled dialog, an empty selection or an empty first path returns silently; only the
    // first chosen file is examined.
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty())
        return;
    const QString word = 打开文件判断文件类型(chosen->first());
    prompter().info(word.isEmpty() ? ShownText("FileTypeCommands", FileTypeUnknownText)
                                   : ShownText("FileTypeCommands", FileTypeIsText).arg(word));
}

int CorrectFileTypesOfList(DownloadList &list, const DownloadsActive &active)
{
    // This is checked before emptiness, so the refusal is shown even when the list is empty.
    if (active.downloadsActive()) {
        prompter().info(ShownText("FileTypeCommands", StopDownloadsFirstText));
        return -1;
    }
    if (list.isEmpty())
        return -1;
    const int rows = list.count();
    int corrected = 0;
    // The row count is taken once before the loop; each true result from CorrectFileType counts as
    // one correction.
    for (int row = 0; row < rows; ++row) {
        if (CorrectFileType(list, row))
            ++corrected;
    }
    // The %n plural form picks its translation by count, and a count of zero is still reported.
    prompter().info(QCoreApplication::translate("FileTypeCommands", "纠正文件类型：%n个.", nullptr, corrected));
    return corrected;
}
