/*
 * Takes OPS credentials from the environment, and builds fresh DownloadRules with the OPS rules
 * for a connection on each call.
 */
#include "shell/opswiring.h"

#include "download/downloadrules.h"
#include "search/opspacing.h"
#include "search/opsconnection.h"

void InstallOpsWiring()
{
    TakeOpsCredentialsFromEnvironment();
}

std::shared_ptr<const DownloadRules> ProgramDownloadRules(OpsConnection &ops)
{
    auto rules = std::make_shared<DownloadRules>();
    AddOpsRules(*rules, ops);
    return rules;
}
