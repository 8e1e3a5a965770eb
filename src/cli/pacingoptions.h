#pragma once

#include "cli/subcommands.h"

class CommandLine;

// --timeout S and --delay S of the search subcommands, defaulting to the
// search window's stored choices.
struct PacingOptions
{
    PacingOptions();
    double timeoutSeconds; // the page time-out
    int delaySeconds;      // the pause is one second more
};

QList<CommandOption> PacingCommandOptions();

// Takes --timeout and --delay from the line; empty, else which is wrong and why.
QString ReadPacingOptions(const CommandLine &line, PacingOptions &pacing);
