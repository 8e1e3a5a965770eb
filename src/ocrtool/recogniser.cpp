/*
 * Reads one page's words with Tesseract and writes them as a one-page text-only PDF.
 * Recogniser::recognise reads the page as it is, asks the shared Orientation for quarter turns
 * only when the mean word confidence is low, reads a turned copy, then renders whatever m_api last
 * recognised. Orientation loads its model on first use under its mutex, so recognisers on several
 * threads take turns with it. PixOf turns a poppler rendering into the 8-bit picture these take.
 */
#include "recogniser.h"

#include <poppler/cpp/poppler-image.h>

#include <leptonica/allheaders.h>
#include <tesseract/renderer.h>

#include <cstddef>

void SetTesseractProcessSettings()
{
    // A recogniser's own settings are looked up after the process's, so
    // one that has not started sets the process's.
    tesseract::TessBaseAPI settings;
    settings.SetVariable("debug_file", "/dev/null"); // notes on each page and its orientation
}

Orientation::Orientation(std::string tessdata)
    : m_tessdata(std::move(tessdata))
{
}

Orientation::~Orientation()
{
    m_api.End();
}

int Orientation::quarterTurns(Pix *pix)
{
    const std::lock_guard lock(m_mutex);
    if (!m_tried) {
        m_tried = true;
        // Init is tried once: a failure stays in m_loaded, and every later call returns 0 without
        // trying again.
        m_loaded = m_api.Init(m_tessdata.c_str(), "osd", tesseract::OEM_TESSERACT_ONLY) == 0;
        m_api.SetPageSegMode(tesseract::PSM_OSD_ONLY);
    }
    if (!m_loaded)
        return 0;
    m_api.SetImage(pix);
    int degrees = 0;
    float confidence = 0;
    const char *script = nullptr;
    float scriptConfidence = 0;
    const bool found = m_api.DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
    m_api.Clear(); // the page's picture is not kept for the next
    if (!found || confidence < MinConfidence)
        return 0;
    // Folds any multiple of 90, negative ones too, into 0 to 3 and takes its complement: 90 gives
    // 3, 270 gives 1, -90 gives 1, 0 gives 0.
    return (4 - ((degrees / 90) % 4 + 4) % 4) % 4; // the page's turn, undone
}

Recogniser::Recogniser(const std::string &tessdata, const std::string &languages, Orientation &orientation)
    : m_orientation(orientation)
    , m_tessdata(tessdata)
{
    m_ready = m_api.Init(tessdata.c_str(), languages.c_str(), tesseract::OEM_LSTM_ONLY) == 0;
    m_api.SetPageSegMode(tesseract::PSM_AUTO);
}

Recogniser::~Recogniser()
{
    m_api.End();
}

bool Recogniser::recognise(Pix *pix, const std::string &base, int &quarterTurns)
{
    quarterTurns = 0;
    bool written = readUpright(pix, quarterTurns);
    if (written) {
        tesseract::TessPDFRenderer renderer(base.c_str(), m_tessdata.c_str(), true);
        written = renderer.BeginDocument("OCR");
        written = written && renderer.AddImage(&m_api);
        // EndDocument runs even when an earlier step failed, so the document is closed either way,
        // and its own result still counts.
        written = renderer.EndDocument() && written;
    }
    // The page's pictures go before the next page is rendered.
    m_api.Clear();
    m_api.SetInputImage(nullptr);
    return written;
}

bool Recogniser::readUpright(Pix *pix, int &quarterTurns)
{
    if (!read(pix))
        return false;
    // Below 60 the orientation is asked for; otherwise quarterTurns keeps the 0 that recognise
    // set.
    if (m_api.MeanTextConf() < MinUprightConfidence)
        quarterTurns = m_orientation.quarterTurns(pix);
    if (quarterTurns == 0)
        return true;
    Pix *upright = pixRotateOrth(pix, quarterTurns);
    // The upright read replaces the first one in m_api, and that is what the renderer then writes.
    const bool done = upright && read(upright);
    pixDestroy(&upright);
    return done;
}

bool Recogniser::read(Pix *pix)
{
    m_api.SetInputImage(pixClone(pix)); // the layer's page size; it keeps this reference
    m_api.SetImage(pix);
    return m_api.Recognize(nullptr) == 0;
}

Pix *PixOf(const poppler::image &image, int dpi)
{
    Pix *pix = pixCreate(image.width(), image.height(), 8);
    if (!pix)
        return nullptr;
    l_uint32 *data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    for (int y = 0; y < image.height(); ++y) {
        // Poppler's rows are bytes_per_row apart and Leptonica's wpl 32-bit words apart, so each
        // row is copied byte by byte; a width of 1001 gives 251 words a row.
        const auto *row = reinterpret_cast<const unsigned char *>(image.const_data())
            + std::ptrdiff_t(y) * image.bytes_per_row();
        l_uint32 *line = data + std::ptrdiff_t(y) * wpl;
        for (int x = 0; x < image.width(); ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
    pixSetResolution(pix, dpi, dpi);
    return pix;
}
