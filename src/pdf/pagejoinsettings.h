#pragma once

// The options of the per-patent join, stored so that the window and the
// automatic join share them.
struct PageJoinOptions
{
    bool overwrite = false;  // replace an existing "<prefix>.pdf"
    bool trashPages = false; // page files to the trash once their patent is joined
};

PageJoinOptions ReadPageJoinOptions();
void WritePageJoinOptions(const PageJoinOptions &options);

bool ReadAutoPageJoin();
void WriteAutoPageJoin(bool on);
