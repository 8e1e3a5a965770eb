#include "shell/composition.h"

#include "app/aboutinfo.h"
#include "download/downloadwindow.h"
#include "shell/aboutfacts.h"
#include "shell/browserclient.h"
#include "shell/mainwindowfactories.h"
#include "shell/opswiring.h"
#include "shell/toolsentries.h"

void ComposeProgram()
{
    InstallOpsWiring();
    InstallMainWindowFactories();
    InstallCacheTools();
    InstallPageJoinEntries();
    // The downloads send the browser profile's cookies and User-Agent.
    fFileDownload::setDownloadClientSource(BrowserDownloadClient);
    SetAboutFactsProvider(CurrentAboutFacts);
}
