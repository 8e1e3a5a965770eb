#pragma once

// Open Patent Services in the whole program, wired in this one place: the
// account of the environment (PATENTDL_OPS_KEY / PATENTDL_OPS_SECRET) for
// every run, the shared client for the analysis, the token on the engines'
// requests under the OPS base and the pacing of their answers.
void InstallOpsWiring();
