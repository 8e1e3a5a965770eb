/*
 * Each line is written as UTF-8 and flushed at once, so it shows even when the stream is buffered.
 */
#include "base/stderrprompter.h"

#include <cstdio>

void PrintOut(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void PrintErr(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
}
