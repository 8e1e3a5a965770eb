#include "shell/mainwindowfactories.h"

#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "download/ui/downloadwindow.h"
#include "pdf/ui/formpdf.h"
#include "search/ui/searchwindow.h"
#include "shell/handofftarget.h"

// A form name without a factory opens a temporary placeholder window.
void InstallMainWindowFactories(std::shared_ptr<const DownloadRules> rules)
{
    MainWindows::instance().setFactory(FormNames::Search, [] { return new fPatentWebEuropean([] { return &DownloadListForHandOff(); }); });
    MainWindows::instance().setFactory(FormNames::Download, [rules] { return new fFileDownload(rules); });
    MainWindows::instance().setFactory(FormNames::Merge, [] { return new Form_PDF; });
}
