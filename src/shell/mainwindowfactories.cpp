#include "shell/mainwindowfactories.h"

#include "app/formregistry.h"
#include "app/mainwindows.h"
#include "download/downloadwindow.h"
#include "pdf/formpdf.h"
#include "search/searchwindow.h"

// A form name without a factory opens a temporary placeholder window.
void InstallMainWindowFactories()
{
    MainWindows::instance().setFactory(FormNames::Search, [] { return new fPatentWebEuropean; });
    MainWindows::instance().setFactory(FormNames::Download, [] { return new fFileDownload; });
    MainWindows::instance().setFactory(FormNames::Merge, [] { return new Form_PDF; });
}
