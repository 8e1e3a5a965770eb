#pragma once

#include <string>
#include <vector>

// The memory the program takes in all without --memory, about: the PDF as
// read, its recognisers' models and the pages they read; enough for four
// recognisers of three languages on ordinary pages.
inline constexpr int DefaultOcrMemoryMiB = 512;
inline constexpr int MinOcrMemoryMiB = 64;
inline constexpr int MaxOcrMemoryMiB = 1 << 20;

// What a patentdl-ocr command line asks for.
struct OcrArguments
{
    std::string languages = "eng"; // Tesseract's names joined by '+'
    std::string tessdata;          // empty: TESSDATA_PREFIX, else Debian's folder
    int threads = 1;
    int memoryMiB = DefaultOcrMemoryMiB; // the program's in all, about
    bool progress = false;               // "page K N" on stdout as each page is done
    std::string input;
    std::string output;
};

// Reads the arguments after the program's name:
//   [--languages L] [--tessdata DIR] [--threads N] [--memory MIB] [--progress] IN.pdf OUT.pdf
// The options come before the files. False, with the reason, when the line
// is not of that form or a language name holds anything but a-z, 0-9 and _.
bool ParseOcrArguments(const std::vector<std::string> &args, OcrArguments &parsed, std::string &problem);
// "eng+deu" -> {"eng", "deu"}; empty parts dropped.
std::vector<std::string> OcrLanguageList(const std::string &languages);
