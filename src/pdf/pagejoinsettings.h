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

// The folder the window opens on: the save folder of this run's analysis
// when it still exists, else the stored "下载文件保存路径", where the pages
// go. The root the merge window puts in place of a missing save folder is
// no save folder.
QString PageJoinStartFolder();

PageJoinOptions ReadPageJoinOptions();
void WritePageJoinOptions(const PageJoinOptions &options);

bool ReadAutoPageJoin();
void WriteAutoPageJoin(bool on);
