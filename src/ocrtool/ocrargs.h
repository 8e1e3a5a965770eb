#pragma once

#include <string>
#include <vector>

// What a patentdl-ocr command line asks for.
struct OcrArguments
{
    std::string languages = "eng"; // Tesseract's names joined by '+'
    std::string tessdata;           // empty: TESSDATA_PREFIX, else Debian's folder
    int threads = 1;
    bool progress = false;          // "page K N" on stdout as each page is done
    std::string input;
    std::string output;
};

// Reads the arguments after the program's name:
//   [--languages L] [--tessdata DIR] [--threads N] [--progress] IN.pdf OUT.pdf
// The options come before the files. False, with the reason, when the line
// is not of that form or a language name holds anything but a-z, 0-9 and _.
bool ParseOcrArguments(const std::vector<std::string> &args, OcrArguments &parsed, std::string &problem);
// "eng+deu" -> {"eng", "deu"}; empty parts dropped.
std::vector<std::string> OcrLanguageList(const std::string &languages);
