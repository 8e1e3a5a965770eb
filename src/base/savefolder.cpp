/*
 * Confirms the save folder the user typed: makes it, keeps it in Runtime() and in the settings,
 * and records it in the recent-folders list file. Cancelling only sets a flag that the caller
 * reads.
 */
#include "base/savefolder.h"

#include "base/combolistfile.h"
#include "base/folders.h"
#include "base/prompter.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "base/showntext.h"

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
    // An empty result from EnsureFolder counts as failure, and the runtime and stored folder are
    // then left unchanged.
    const QString folder = EnsureFolder(WithTrailingSeparator(typed));
    if (folder.isEmpty()) {
        prompter().error(ShownText("SaveFolder", SaveFolderErrorText));
        return std::nullopt;
    }
    RuntimeSettings &runtime = Runtime();
    runtime.saveFolder = WithTrailingSeparator(folder);
    WriteSetting(Keys::SaveFolder, runtime.saveFolder);
    runtime.saveFolderCancelled = false;
    // The trimmed folder is appended to the caller's list, and the whole list is then rewritten to
    // SaveListPath().
    recent.append(folder.trimmed());
    WriteComboList(recent, SaveListPath());
    return folder;
}

void CancelSaveFolder()
{
    Runtime().saveFolderCancelled = true;
}
