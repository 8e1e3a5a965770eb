#pragma once

#include <QtGlobal>

// A bound or a wait that a test of the command line lowers for the process
// it starts, so that a 60 s time-out or a 1 GB bound is tested in moments:
// the environment variable PATENTDL_TEST_<name> holding a whole number from
// 1 to figure takes figure's place. It can only lower: anything else in the
// variable leaves figure as it is.
// LoweredForTests("OPS_ANSWER_MS", 60000) with PATENTDL_TEST_OPS_ANSWER_MS=500 -> 500
qint64 LoweredForTests(const char *name, qint64 figure);
