#pragma once

#include <QStringList>

// --timeout S and --delay S of the search subcommands, defaulting to the
// search window's stored choices.
struct PacingOptions
{
    PacingOptions();
    double timeoutSeconds; // the page time-out
    int delaySeconds;      // the pause is one second more
    bool valid = true;     // false after a missing or bad value
    QString problem;       // then which option and why
};

// Consumes args[i] (and its value) when it is one of the two options; true
// when it was. A bad value leaves pacing.valid false and says why in
// pacing.problem.
bool ReadPacingOption(const QStringList &args, qsizetype &i, PacingOptions &pacing);
