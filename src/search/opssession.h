#pragma once

#include "search/opsclient.h"

// The program's one Open Patent Services client, made on first use against
// OpsServiceHost() with the credentials in force, and made anew when either
// changes. Both the analysis and the downloads ask it for the token.
OpsClient *SharedOpsClient();

// The credentials in force: those given for this run (the account dialog or
// PATENTDL_OPS_KEY / PATENTDL_OPS_SECRET), else none.
OpsCredentials OpsCredentialsInForce();
void SetOpsCredentialsForRun(const OpsCredentials &credentials);
// Reads PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET; false when either is missing.
bool TakeOpsCredentialsFromEnvironment();
