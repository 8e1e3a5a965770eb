#pragma once

class DownloadList;

// Where the search window hands its patents' pages over: the list of the
// download window, creating that window hidden when needed. While no window
// of that form owns a list, a list kept here stands in for it, one for the
// whole program.
DownloadList &DownloadListForHandOff();
