#pragma once

#include <tesseract/baseapi.h>

#include <mutex>
#include <string>

struct Pix;
namespace poppler {
class image;
}

// Tesseract's settings that are the process's, not a recogniser's (where
// its notes go): set once, before any recogniser starts, since they are
// read by every recogniser at work.
void SetTesseractProcessSettings();

// Finds how a page was turned, for every recogniser: its model is large and
// few pages need it, so one is loaded, the first time a page needs it, and
// serves one page at a time.
class Orientation final
{
public:
    explicit Orientation(std::string tessdata);
    ~Orientation();
    Orientation(const Orientation &) = delete;
    Orientation &operator=(const Orientation &) = delete;

    // Clockwise quarter turns that make pix upright; 0 when it cannot tell.
    int quarterTurns(Pix *pix);

    // Below this, the orientation found is a guess: the page is read as it is.
    static constexpr float MinConfidence = 2.0f;
    // Its model's memory, about.
    static constexpr std::size_t ModelBytes = 40u << 20;

private:
    std::mutex m_mutex;
    tesseract::TessBaseAPI m_api;
    std::string m_tessdata;
    bool m_tried = false;
    bool m_loaded = false;
};

class Recogniser final
{
public:
    Recogniser(const std::string &tessdata, const std::string &languages, Orientation &orientation);
    ~Recogniser();
    Recogniser(const Recogniser &) = delete;
    Recogniser &operator=(const Recogniser &) = delete;
    bool ready() const { return m_ready; }

    // One page into a one-page text-only PDF at base + ".pdf", read upright:
    // a page scanned sideways or upside down is turned first (quarterTurns
    // says how far, clockwise). The orientation is looked for only when the
    // page as it is reads badly: most pages are upright, and finding it costs
    // a third of reading one.
    bool recognise(Pix *pix, const std::string &base, int &quarterTurns);

    // A page read upright gives words of this mean confidence (0 to 100) or
    // better; one read sideways or upside down gives far less.
    static constexpr int MinUprightConfidence = 60;

private:
    // Reads the page, turned upright first where it reads badly as it is.
    bool readUpright(Pix *pix, int &quarterTurns);
    bool read(Pix *pix);

    tesseract::TessBaseAPI m_api;
    Orientation &m_orientation;
    std::string m_tessdata;
    bool m_ready = false;
};

// The rendered page as Leptonica's 8-bit picture.
Pix *PixOf(const poppler::image &image, int dpi);
