#pragma once

#include <string>
#include <vector>

// What a patentdl-merge command line asks for.
struct MergeArguments
{
    std::string title;
    std::string infoFile;
    std::vector<std::string> inputs;
    std::string output;
};

// Reads the arguments after the program's name:
//   [--title TEXT] [--info FILE] IN1.pdf [IN2.pdf ...] OUT.pdf
// Both options are recognised only before the first input, each once and
// with its value, so every command line without them means what it always
// did. False when the line is not of that form.
bool ParseMergeArguments(const std::vector<std::string> &args, MergeArguments &parsed);
