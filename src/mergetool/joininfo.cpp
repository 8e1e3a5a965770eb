/*
 * ParseJoinInfo reads lines, splits each on tabs and fills JoinInfo according to the first field.
 * A later line for the same text field overwrites an earlier one, while bookmarks accumulate in
 * order. ReadJoinInfo opens the file, reports an open or read failure, and otherwise leaves the
 * parsing to ParseJoinInfo.
 */
#include "joininfo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
// Always returns at least one field: an empty line gives one empty field, and "a\t\tb" gives "a",
// "" and "b", so callers may use front() safely.
std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> fields;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            return fields;
        from = tab + 1;
    }
}

// Accepts only 1 to 9 digits, so strtol's result always fits a long; "007" gives 7. Anything else
// gives 0, which the bookmark check rejects.
long PageNumber(const std::string &text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::strtol(text.c_str(), nullptr, 10);
}
}

void ParseJoinInfo(std::istream &text, JoinInfo &info)
{
    std::string line;
    while (std::getline(text, line)) {
        // Strips the CR of CRLF line ends; the file is opened in binary mode, so the CR reaches
        // this check.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = Fields(line);
        const std::string &key = fields.front();
        // Fields after the value are ignored for the text fields. A bookmark's label is the third
        // field, so a tab inside a label cuts it off there.
        const std::string value = fields.size() > 1 ? fields.at(1) : std::string();
        if (key == "title")
            info.title = value;
        else if (key == "author")
            info.author = value;
        else if (key == "subject")
            info.subject = value;
        else if (key == "keywords")
            info.keywords = value;
        else if (key == "bookmark" && fields.size() > 2 && PageNumber(value) > 0)
            info.bookmarks.push_back({PageNumber(value), fields.at(2)});
    }
}

bool ReadJoinInfo(const std::string &path, JoinInfo &info, std::string &error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    ParseJoinInfo(file, info);
    // Only badbit counts as a read error: getline reaching end of file sets failbit, which is the
    // normal end.
    if (file.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}
