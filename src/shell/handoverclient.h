#pragma once

#include "shell/handovermessages.h"

class SingleCopy;

// A later start's side: hands the request to the copy that holds the lock,
// or takes the lock itself when that copy ends meanwhile.
struct HandOverOutcome
{
    enum class Kind {
        Claimed,    // no copy runs any longer: this start is the one
        Taken,      // the running copy took the request
        Refused,    // it runs with other options (refusal says which)
        NoAnswer,   // it did not answer in time
        Unreadable, // it answered something this start cannot read
        NoLock,     // the lock file cannot be made
    };
    Kind kind = Kind::NoAnswer;
    HandOverRefusal refusal;
};

inline constexpr int HandOverTimeoutMs = 5000;

// Runs the event loop until the exchange is over, or timeoutMs (and a
// moment for an answer already on its way) have passed; the request says
// when this start stops waiting.
// A copy that holds the lock but does not listen yet (it is starting) is
// asked again every few tenths of a second.
HandOverOutcome HandOverToRunningCopy(SingleCopy &copy, const HandOverRequest &request,
                                      int timeoutMs = HandOverTimeoutMs);
