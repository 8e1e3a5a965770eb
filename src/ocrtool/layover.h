#pragma once

#include "pageplan.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QPDF;
class QPDFPageObjectHelper;

// What became of one page.
struct PageWork
{
    PagePlan plan;
    int quarterTurns = 0; // clockwise quarter turns that made the picture upright
    bool layered = false;
    bool hadText = false;
    std::string problem;
};

// Where a page's recognised layer is written: base + ".pdf".
std::string PageLayerName(const std::filesystem::path &folder, int page);

// Lays each recognised page's text over the page as a form XObject. A
// page whose layer does not read back whole (Tesseract does not say when its
// file could not be written: a full disk) stays without one, and is named.
// texts keeps the layers' files open: their streams are read when the
// output is written.
void LayOver(QPDF &pdf, std::vector<QPDFPageObjectHelper> &pages, std::vector<PageWork> &work,
             const std::filesystem::path &folder, std::vector<std::unique_ptr<QPDF>> &texts);
