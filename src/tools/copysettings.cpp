/*
 * Reads and stores the copy dialog's destination and rule, and checks the typed destination when a
 * run begins. If the folder cannot be made, ConfirmCopyDestination shows the error and returns
 * before any setting or list is written.
 */
#include "tools/copysettings.h"

#include "base/combolistfile.h"
#include "base/folders.h"
#include "base/prompter.h"
#include "base/savefolder.h"
#include "base/settingskeys.h"
#include "base/showntext.h"

#include <QCoreApplication>
#include <QFileInfo>

QString StoredCopyDestination()
{
    return ReadSetting(Keys::CopyTargetFolder, WithTrailingSeparator(ProgramDataFolder()));
}

CopyRule StoredCopyRule()
{
    return CopyRuleFromText(ReadSetting(Keys::CopyOpIndex));
}

std::optional<QString> ConfirmCopyDestination(const QString &typed, CopyRule rule, QStringList &recent)
{
    const QString folder = EnsureFolder(typed);
    if (folder.isEmpty()) {
        prompter().error(ShownText("CopyFiles", CopyFolderErrorText));
        return std::nullopt;
    }
    const QString destination = WithTrailingSeparator(folder);
    WriteSetting(Keys::CopyTargetFolder, destination);
    // Stored as the option number 1 to 5, which CopyRuleFromText reads back.
    WriteSetting(Keys::CopyOpIndex, QString::number(int(rule)));
    const QString trimmed = destination.trimmed();
    if (!recent.contains(trimmed, Qt::CaseInsensitive))
        recent.append(trimmed);
    // The list file is written even when nothing was added.
    WriteComboList(recent, SaveListPath());
    return destination;
}

QStringList ExistingFiles(const QStringList &paths)
{
    QStringList existing;
    for (const QString &path : paths) {
        if (QFileInfo(path).isFile())
            existing.append(path);
    }
    return existing;
}
