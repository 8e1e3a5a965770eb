#pragma once

#include "ocrargs.h"

#include <functional>
#include <string>
#include <vector>

class StopRequest;

// The outcome of laying a text layer onto a PDF.
struct TextLayerResult
{
    bool ok = false;
    std::string error; // why nothing was written
    int pages = 0;
    int layered = 0;                   // pages that got a layer
    int hadText = 0;                   // pages left alone: they carry text already
    std::vector<std::string> problems; // "page 3: cannot be rendered": pages left without a layer
};

// The Debian package that installs a Tesseract language: "tesseract-ocr-chi-sim".
std::string TesseractPackage(const std::string &language);
// The folder of Tesseract's language data: tessdata if given, else
// TESSDATA_PREFIX, else Debian's.
std::string TessdataFolder(const std::string &tessdata);
// Empty when every language (and the orientation data) is installed, else
// the message naming the package to install.
std::string MissingLanguage(const std::string &folder, const std::vector<std::string> &languages);

// Recognises the words of every page of args.input that carries no text
// yet and writes args.output: the same pages with an invisible text layer
// over each of them, placed where the words are drawn; the pictures are not
// touched. Pages go to as many as args.threads recognisers at once, as many
// as args.memoryMiB holds. The output is written whole or not at all; the
// input is never changed. A stop ends the run at once (nothing is written
// then), while a page may still be rendered on a thread of its own: the
// caller then ends the program. `pageDone` is called after each page with
// the count done so far.
TextLayerResult AddTextLayer(const OcrArguments &args, StopRequest &stop,
                             const std::function<void(int done, int total)> &pageDone);
