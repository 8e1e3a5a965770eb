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
    InstallMainWindowFactories();
    InstallCacheTools();
    InstallPageJoinEntries();
    // The downloads send the browser profile's cookies and User-Agent.
    fFileDownload::setDownloadClientSource(BrowserDownloadClient);
    SetAboutFactsProvider(CurrentAboutFacts);
}
