#include "tools/copysettings.h"

#include "app/combolist.h"
#include "app/folders.h"
#include "app/prompter.h"
#include "app/savefolder.h"
#include "app/settingskeys.h"
#include "app/showntext.h"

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
    WriteSetting(Keys::CopyOpIndex, QString::number(int(rule)));
    const QString trimmed = destination.trimmed();
    if (!recent.contains(trimmed, Qt::CaseInsensitive))
        recent.append(trimmed);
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
