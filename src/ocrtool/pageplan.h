#pragma once

#include <cstddef>
#include <string>

class QPDFPageObjectHelper;

// How one page is rendered for recognition, decided from the PDF's
// dictionaries before anything is drawn.
struct PagePlan
{
    int dpi = 300;
    long long pixels = 0; // the rendered page's
    // Why the page is not rendered at all, empty when it is: "a picture of
    // 1000000 x 1000000 pixels, more than the limit of 150 million".
    std::string refusal;
};

// The most pixels a page is rendered with, and the most a picture on it may
// claim: A0 at 300 dpi fits. A picture is decoded whole however small it is
// drawn, so one that claims more is never drawn.
inline constexpr long long MaxPagePixels = 150'000'000LL;
// Words are read best from 300 to 400 dpi: a page is rendered at its scan's
// resolution within those, whatever the picture claims (a 1200 dpi scan is
// read at 400 dpi, a 200 dpi one at 300).
inline constexpr int MinRenderDpi = 300;
inline constexpr int MaxRenderDpi = 400;
// What a page being recognised takes, a pixel: the rendered picture, the
// recogniser's copy, its thresholds and the bi-level page, its outlines.
inline constexpr std::size_t PageBytesPerPixel = 5;

// The page's plan: the resolution of its largest picture (its pixels over
// the page's size; nested forms, masks and inline pictures included), else
// 300 dpi, brought within MinRenderDpi to MaxRenderDpi; refused when a
// picture or the page at that resolution has more than MaxPagePixels.
// Throws what libqpdf throws.
PagePlan PlanPage(QPDFPageObjectHelper &page);
// The memory the page takes while it is recognised.
std::size_t PageBytes(const PagePlan &plan);
