/*
 * Reads and writes the page-join settings through the shared setting store. The three join options
 * and the automatic-join switch are stored as "1" or "0" text and read back as true when nonzero.
 * The OCR language list is kept only when it parses as a list. The start folder prefers this run's
 * save folder over the stored one.
 */
#include "pdf/pagejoinsettings.h"

#include "base/folders.h"
#include "base/runtimesettings.h"
#include "base/savefolder.h"
#include "base/settingskeys.h"
#include "pdf/ocrlanguages.h"

#include <QDir>

namespace {
QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
}

QString PageJoinStartFolder()
{
    const QString run = QDir::cleanPath(Runtime().saveFolder);
    // An empty save folder, the root or a folder that is gone all fall through to the stored one.
    // The root must be excluded because MergeStartFolder writes the root into this same save
    // folder when it finds none.
    if (!Runtime().saveFolder.isEmpty() && run != QDir::rootPath() && FolderExists(run))
        return run;
    return QDir::cleanPath(StoredSaveFolder());
}

PageJoinOptions ReadPageJoinOptions()
{
    return {ReadIntSetting(Keys::PageJoinOverwrite) != 0, ReadIntSetting(Keys::PageJoinTrashPages) != 0,
            ReadIntSetting(Keys::PageJoinOcr) != 0};
}

QString ReadOcrLanguages()
{
    const QString languages = ReadSetting(Keys::OcrLanguages).trimmed();
    // A stored value such as free text that is no language list reads as empty, the same as
    // nothing stored.
    return IsOcrLanguageList(languages) ? languages : QString();
}

void WritePageJoinOptions(const PageJoinOptions &options)
{
    WriteSetting(Keys::PageJoinOverwrite, Flag(options.overwrite));
    WriteSetting(Keys::PageJoinTrashPages, Flag(options.trashPages));
    WriteSetting(Keys::PageJoinOcr, Flag(options.ocr));
}

bool ReadAutoPageJoin()
{
    return ReadIntSetting(Keys::AutoPageJoin) != 0;
}

void WriteAutoPageJoin(bool on)
{
    WriteSetting(Keys::AutoPageJoin, Flag(on));
}
