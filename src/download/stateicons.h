#pragma once

#include "download/downloaditem.h"

#include <QIcon>

// The small icon a row shows for its State: a grey clock (waiting), a blue
// arrow (downloading), a green tick (done), a red cross (failed). Drawn once
// on first use; needs a GUI application.
QIcon StateIcon(DownloadState state);
