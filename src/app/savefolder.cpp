/*
 * Keeps the folder that downloads are saved to. The stored setting is read with a default. On
 * confirmation the typed folder is made to exist, then saved to the settings and the runtime
 * state, and appended to the recent list kept in SaveList.dat.
 */
#include "app/savefolder.h"

#include "app/combolist.h"
#include "app/folders.h"
#include "app/prompter.h"
#include "app/runtimesettings.h"
#include "app/settingskeys.h"
#include "app/showntext.h"

#include <QCoreApplication>

QString SaveListPath()
{
    return WithTrailingSeparator(ProgramDataFolder()) + QStringLiteral("SaveList.dat");
}

QString StoredSaveFolder()
{
    return ReadSetting(Keys::SaveFolder, DefaultSaveFolder());
}

std::optional<QString> ConfirmSaveFolder(const QString &typed, QStringList &recent)
{
    const QString folder = EnsureFolder(WithTrailingSeparator(typed));
    // An empty result means EnsureFolder gave no folder. The user is told, and no setting or list
    // changes.
    if (folder.isEmpty()) {
        prompter().error(ShownText("SaveFolder", SaveFolderErrorText));
        return std::nullopt;
    }
    RuntimeSettings &runtime = Runtime();
    // Stored with a trailing separator, so names can be appended to it directly.
    runtime.saveFolder = WithTrailingSeparator(folder);
    WriteSetting(Keys::SaveFolder, runtime.saveFolder);
    runtime.saveFolderCancelled = false;
    // The trimmed folder is appended and the whole list is rewritten.
    recent.append(folder.trimmed());
    WriteComboList(recent, SaveListPath());
    return folder;
}

void CancelSaveFolder()
{
    // Only the flag is set; the stored folder stays as it was.
    Runtime().saveFolderCancelled = true;
}
