#include "shell/composition.h"

#include "base/aboutinfo.h"
#include "download/ui/downloadwindow.h"
#include "shell/aboutfacts.h"
#include "browser/webengine/browserclient.h"
#include "shell/mainwindowfactories.h"
#include "shell/opswiring.h"
#include "shell/toolsentries.h"

void ComposeProgram()
{
    InstallOpsWiring();
    // One set of the sources' rules for every download window.
    InstallMainWindowFactories(ProgramDownloadRules());
    InstallCacheTools();
    InstallPageJoinEntries();
    // The downloads send the browser profile's cookies and User-Agent.
    fFileDownload::setDownloadClientSource(BrowserDownloadClient);
    SetAboutFactsProvider(CurrentAboutFacts);
}
