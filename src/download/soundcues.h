#pragma once

#include <QString>

// Sound cues of the download manager.
enum SoundCue {
    CueWebPage = 101,       // a downloaded file turned out to be a web page
    CueListFinished = 102,  // the whole download list has finished
    CueDownloadFailed = 103 // a download failed
};

// The wave file of a cue: "<number>.wav" beside the program, else the copy
// built into the program.
QString SoundCueSource(int cue);
