/*
 * Fills the one process-wide RuntimeSettings from stored settings, and maps the duplicate-file
 * policy to and from the caption it is stored as. Runtime() hands out the shared instance. Each
 * load method overwrites only its own fields, and loadForDownloadWindow also runs loadMaxFileSize.
 */
#include "base/runtimesettings.h"

#include "base/settingskeys.h"

RuntimeSettings &Runtime()
{
    // A function-local static is built on the first call, and every later caller gets the same
    // object.
    static RuntimeSettings settings;
    return settings;
}

void RuntimeSettings::loadMaxFileSize()
{
    maxFileSizeMB = ReadDoubleSetting(Keys::MaxFileSize);
}

void RuntimeSettings::loadForDownloadWindow()
{
    const int mode = ReadIntSetting(Keys::DownloadMode);
    // Any stored mode other than 1 becomes 2, so 0, 7 or unparsable text all give parallel, and
    // downloadMode never stays at its unloaded 0.
    downloadMode = (mode == 1) ? 1 : 2;
    proxyEnabled = ReadIntSetting(Keys::ProxyEnabled) == 1 ? 1 : 0;
    proxyHost = ReadSetting(Keys::ProxyHost).trimmed();
    proxyPort = ReadSetting(Keys::ProxyPort).trimmed();
    // A negative stored value is clamped to 0, which turns the stall check off instead of making
    // it always pass.
    stallMinimumBytes = qMax(0, ReadIntSetting(Keys::StallMinimumBytes));
    loadMaxFileSize();
}

DuplicatePolicy DuplicatePolicyFromText(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text == DuplicatePolicyCaption(DuplicatePolicy::Skip))
        return DuplicatePolicy::Skip;
    if (text == DuplicatePolicyCaption(DuplicatePolicy::Overwrite))
        return DuplicatePolicy::Overwrite;
    return DuplicatePolicy::Rename;
}

QString DuplicatePolicyCaption(DuplicatePolicy policy)
{
    switch (policy) {
    case DuplicatePolicy::Skip:
        return QStringLiteral("跳过");
    case DuplicatePolicy::Overwrite:
        return QStringLiteral("覆盖");
    case DuplicatePolicy::Rename:
        break;
    }
    // Rename leaves the switch to share this return, as does any value outside the three
    // enumerators.
    return QStringLiteral("重命名");
}

DuplicatePolicy LoadDuplicatePolicy()
{
    return DuplicatePolicyFromText(ReadSetting(Keys::DuplicatePolicy));
}

void StoreDuplicatePolicy(DuplicatePolicy policy)
{
    WriteSetting(Keys::DuplicatePolicy, DuplicatePolicyCaption(policy));
}
