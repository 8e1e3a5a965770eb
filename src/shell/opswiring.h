#pragma once

#include <memory>

class DownloadRules;
class OpsConnection;

// Open Patent Services in the whole program, wired in this one place: the
// account of the environment (PATENTDL_OPS_KEY / PATENTDL_OPS_SECRET) for
// every run.
void InstallOpsWiring();

// The rules of every source of rows the program knows (the token of the
// connection on the engines' requests under the OPS base and the pacing of
// their answers), made anew on each call: the composition root makes them
// once for the run, windows and command line alike.
std::shared_ptr<const DownloadRules> ProgramDownloadRules(OpsConnection &ops);
