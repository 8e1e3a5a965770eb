#pragma once

#include "download/refusal.h"

#include <QString>

// A download at the point where the login panel's automatic login runs: the
// end of every single-connection download, the completion and error
// handlers of the parallel engine.
struct DownloadEnd
{
    enum Engine { Single = 1, Parallel = 2 };
    int row = -1;
    Engine engine = Single;
    QString type;    // the row's Type at that point
    Refusal refusal; // when the server refused the file
};
