#pragma once

#include "base/interfacelanguage.h"
#include "shell/handovermessages.h"
#include "shell/singlecopy.h"

#include <QString>

#include <memory>
#include <optional>

// The windows' start as one copy per data folder, before any window opens:
// either this start runs the windows, and its copy takes later starts'
// requests into them (--download-list FILE imported into the download
// window brought to the front; without a list, the launcher raised), or it
// hands its own request to the copy that runs and ends.
struct WindowsCopyStart
{
    std::unique_ptr<SingleCopy> copy; // the lock and the socket, kept while the windows run
    std::optional<int> exitStatus;    // set: this start ends here, with it
    QString line;                     // for standard error, when not empty
};

WindowsCopyStart StartWindowsCopy(const HandOverRequest &request, InterfaceLanguage inForce);
// "zh" or "en", as a request names the language.
QString LanguageCode(InterfaceLanguage language);
