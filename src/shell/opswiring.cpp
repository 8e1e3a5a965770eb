#include "shell/opswiring.h"

#include "download/downloadrules.h"
#include "search/analyser.h"
#include "search/opspacing.h"
#include "search/opssession.h"

void InstallOpsWiring()
{
    TakeOpsCredentialsFromEnvironment();
    PatentAnalyser::setOpsClientSource([] { return SharedOpsClient(); });
}

std::shared_ptr<const DownloadRules> ProgramDownloadRules()
{
    auto rules = std::make_shared<DownloadRules>();
    AddOpsRules(*rules);
    return rules;
}
