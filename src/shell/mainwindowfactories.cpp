/*
 * Registers a factory for each of the three form names with MainWindows, the merge window needing
 * no services.
 */
#include "shell/mainwindowfactories.h"

#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "download/ui/downloadwindow.h"
#include "pdf/ui/formpdf.h"
#include "search/ui/searchwindow.h"
#include "shell/handofftarget.h"
#include "shell/programservices.h"

// A form name without a factory opens a temporary placeholder window.
void InstallMainWindowFactories(ProgramServices &services)
{
    // services is captured by reference, so it must outlive every call of these factories.
    MainWindows::instance().setFactory(FormNames::Search, [&services] { return services.newSearchWindow(); });
    MainWindows::instance().setFactory(FormNames::Download, [&services] { return services.newDownloadWindow(); });
    MainWindows::instance().setFactory(FormNames::Merge, [] { return new Form_PDF; });
}
