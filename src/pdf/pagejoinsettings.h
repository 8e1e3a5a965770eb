#pragma once

#include <QString>

// The options of the per-patent join, stored so that the window and the
// automatic join share them.
struct PageJoinOptions
{
    bool overwrite = false;  // replace an existing "<prefix>.pdf"
    bool trashPages = false; // page files to the trash once their patent is joined
    bool ocr = false;        // a searchable text layer over each joined file
};

// Tesseract's languages of the text layer ("eng+deu"); empty: by each
// patent's office. A stored value that is no language list counts as empty.
QString ReadOcrLanguages();

PageJoinOptions ReadPageJoinOptions();
void WritePageJoinOptions(const PageJoinOptions &options);

bool ReadAutoPageJoin();
void WriteAutoPageJoin(bool on);
