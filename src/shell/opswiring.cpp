#include "shell/opswiring.h"

#include "search/analyser.h"
#include "search/opspacing.h"
#include "search/opssession.h"

void InstallOpsWiring()
{
    TakeOpsCredentialsFromEnvironment();
    PatentAnalyser::setOpsClientSource([] { return SharedOpsClient(); });
    InstallOpsDownloadToken();
    InstallOpsPacing();
}
