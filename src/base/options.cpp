/*
 * Moves settings between the shared runtime settings, the settings store and the dialog's
 * OptionValues. CurrentOptionValues() fills the values from Runtime(), loading it from the store
 * first while downloadMode is still 0. ApplyOptionValues() checks the size before anything else,
 * then writes each value both into Runtime() and into the store. The prompt-for-save-folder flag
 * is also kept in a file-level variable, which starts false in each run.
 */
#include "base/options.h"

#include "base/prompter.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "base/settingsstore.h"
#include "base/showntext.h"

#include <QCoreApplication>

#include <cmath>

namespace {
bool g_promptSaveFolder = false;

std::optional<double> parseSize(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Refuses text that is not a number, that is infinite or NaN, or that is negative; " 12.5 "
    // gives 12.5 after trimming.
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}
}

bool PromptSaveFolderFlag()
{
    return g_promptSaveFolder;
}

OptionValues CurrentOptionValues()
{
    RuntimeSettings &runtime = Runtime();
    // A downloadMode of 0 means that the shared settings have not been loaded yet in this run.
    if (runtime.downloadMode == 0)
        runtime.loadForDownloadWindow();

    OptionValues values;
    values.downloadMode = runtime.downloadMode;
    values.proxyEnabled = runtime.proxyEnabled == 1;
    values.proxyHost = runtime.proxyHost;
    values.proxyPort = runtime.proxyPort;
    values.promptSaveFolder = g_promptSaveFolder;
    values.maxFileSize = FormatDecimal(runtime.maxFileSizeMB);
    return values;
}

bool ApplyOptionValues(const OptionValues &values)
{
    const std::optional<double> size = parseSize(values.maxFileSize);
    if (!size) {
        prompter().error(ShownText("Options", SizeNotNumberText));
        return false;
    }

    RuntimeSettings &runtime = Runtime();
    // Any mode other than 2 is stored as 1.
    runtime.downloadMode = values.downloadMode == 2 ? 2 : 1;
    WriteSetting(Keys::DownloadMode, QString::number(runtime.downloadMode));

    runtime.proxyEnabled = values.proxyEnabled ? 1 : 0;
    WriteSetting(Keys::ProxyEnabled, QString::number(runtime.proxyEnabled));
    runtime.proxyHost = values.proxyHost.trimmed();
    WriteSetting(Keys::ProxyHost, runtime.proxyHost);
    runtime.proxyPort = values.proxyPort.trimmed();
    WriteSetting(Keys::ProxyPort, runtime.proxyPort);

    bool portIsNumber = false;
    runtime.proxyPort.toUInt(&portIsNumber);
    // The message is only a warning: the values are already stored, and the function still returns
    // true.
    if (runtime.proxyEnabled == 1 && (runtime.proxyHost.isEmpty() || !portIsNumber))
        prompter().error(ShownText("Options", ProxyFormatErrorText));

    g_promptSaveFolder = values.promptSaveFolder;
    WriteSetting(Keys::AskSaveFolderOnHarvest, values.promptSaveFolder ? QStringLiteral("1") : QStringLiteral("0"));

    runtime.maxFileSizeMB = *size;
    WriteSetting(Keys::MaxFileSize, FormatDecimal(*size));
    return true;
}
