#pragma once

#include <istream>
#include <string>
#include <vector>

// What the joined document carries besides its pages: its information
// dictionary and an outline of one entry per section. Texts are UTF-8.
struct JoinInfo
{
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;
    struct Bookmark
    {
        long page = 0; // 1-based page of the joined document
        std::string label;
    };
    std::vector<Bookmark> bookmarks; // in the order they are shown
};

// Reads the text form given with --info, one field a line, TAB-separated:
//   title TEXT | author TEXT | subject TEXT | keywords TEXT | bookmark PAGE LABEL
// Unknown fields are ignored, so older programs read newer files; a bookmark
// whose page is no positive number is left out. False, with the reason, when
// the file cannot be read.
bool ReadJoinInfo(const std::string &path, JoinInfo &info, std::string &error);
// The same from text already open.
void ParseJoinInfo(std::istream &text, JoinInfo &info);
