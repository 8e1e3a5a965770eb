#include "textlayer.h"

#include "wholefile.h"
#include "pdf/workfolder.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFWriter.hh>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

std::string TesseractPackage(const std::string &language)
{
    std::string name = language;
    std::replace(name.begin(), name.end(), '_', '-');
    return "tesseract-ocr-" + name;
}

std::string TessdataFolder(const std::string &tessdata)
{
    if (!tessdata.empty())
        return tessdata;
    if (const char *prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix)
        return prefix;
    return "/usr/share/tesseract-ocr/5/tessdata";
}

std::string MissingLanguage(const std::string &folder, const std::vector<std::string> &languages)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return "the Tesseract language folder " + folder + " does not exist (install the Debian package tesseract-ocr-eng)";
    std::vector<std::string> wanted = languages;
    wanted.push_back("osd"); // the pages' orientation
    for (const std::string &language : wanted) {
        if (!fs::is_regular_file(fs::path(folder) / (language + ".traineddata"), error))
            return "the OCR language " + language + " is not installed (install the Debian package "
                + TesseractPackage(language) + ")";
    }
    return {};
}

namespace {
// The resolution a page's picture was scanned at: its largest image's
// pixels over the page's size (rotation does not matter), else 300 dpi.
int pageResolution(QPDFPageObjectHelper &page)
{
    double best = 0;
    for (auto &[name, image] : page.getImages()) {
        QPDFObjectHandle dict = image.getDict();
        if (!dict.getKey("/Width").isInteger() || !dict.getKey("/Height").isInteger())
            continue;
        best = std::max(best, double(dict.getKey("/Width").getIntValue()) * double(dict.getKey("/Height").getIntValue()));
    }
    const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
    const double inches = std::abs(box.urx - box.llx) * std::abs(box.ury - box.lly) / (72.0 * 72.0);
    if (best <= 0 || inches <= 0)
        return 300;
    return std::clamp(int(std::lround(std::sqrt(best / inches))), 72, 1200);
}

bool hasText(const poppler::page &page)
{
    const poppler::byte_array text = page.text().to_utf8();
    return std::any_of(text.begin(), text.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

// The rendered page as Leptonica's 8-bit picture.
Pix *pixOf(const poppler::image &image, int dpi)
{
    Pix *pix = pixCreate(image.width(), image.height(), 8);
    if (!pix)
        return nullptr;
    l_uint32 *data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const unsigned char *>(image.const_data()) + std::ptrdiff_t(y) * image.bytes_per_row();
        l_uint32 *line = data + std::ptrdiff_t(y) * wpl;
        for (int x = 0; x < image.width(); ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
    pixSetResolution(pix, dpi, dpi);
    return pix;
}

struct PageWork
{
    int dpi = 300;
    int quarterTurns = 0; // clockwise quarter turns that made the picture upright
    bool layered = false;
    bool hadText = false;
    std::string problem;
};

class Recogniser
{
public:
    Recogniser(const std::string &tessdata, const std::string &languages)
        : m_tessdata(tessdata)
    {
        m_ready = m_api.Init(tessdata.c_str(), languages.c_str(), tesseract::OEM_LSTM_ONLY) == 0;
        m_api.SetPageSegMode(tesseract::PSM_AUTO);
        m_api.SetVariable("debug_file", "/dev/null");
    }
    ~Recogniser()
    {
        m_api.End();
        m_orientation.End();
    }
    bool ready() const { return m_ready; }

    // One page into a one-page text-only PDF at base + ".pdf", read upright:
    // a page scanned sideways or upside down is turned first (quarterTurns
    // says how far, clockwise). The orientation is looked for only when the
    // page as it is reads badly: most pages are upright, and finding it costs
    // a third of reading one.
    bool recognise(Pix *pix, const std::string &base, int &quarterTurns)
    {
        quarterTurns = 0;
        if (!read(pix))
            return false;
        if (m_api.MeanTextConf() < MinUprightConfidence && orientationReady()) {
            m_orientation.SetImage(pix);
            int degrees = 0;
            float confidence = 0;
            const char *script = nullptr;
            float scriptConfidence = 0;
            if (m_orientation.DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence)
                && confidence >= MinOrientationConfidence)
                quarterTurns = (4 - ((degrees / 90) % 4 + 4) % 4) % 4; // the page's turn, undone
        }
        if (quarterTurns != 0) {
            Pix *upright = pixRotateOrth(pix, quarterTurns);
            const bool done = upright && read(upright);
            pixDestroy(&upright);
            if (!done)
                return false;
        }
        tesseract::TessPDFRenderer renderer(base.c_str(), m_tessdata.c_str(), true);
        bool done = renderer.BeginDocument("OCR");
        done = done && renderer.AddImage(&m_api);
        return renderer.EndDocument() && done;
    }

    // A page read upright gives words of this mean confidence (0 to 100) or
    // better; one read sideways or upside down gives far less.
    static constexpr int MinUprightConfidence = 60;
    // Below this, the orientation found is a guess: the page is read as it is.
    static constexpr float MinOrientationConfidence = 2.0f;

private:
    // The orientation's model is loaded the first time a page needs it.
    bool orientationReady()
    {
        if (!m_orientationTried) {
            m_orientationTried = true;
            m_orientationLoaded = m_orientation.Init(m_tessdata.c_str(), "osd", tesseract::OEM_TESSERACT_ONLY) == 0;
            m_orientation.SetPageSegMode(tesseract::PSM_OSD_ONLY);
            m_orientation.SetVariable("debug_file", "/dev/null"); // its notes on each page's orientation
        }
        return m_orientationLoaded;
    }

    bool read(Pix *pix)
    {
        m_api.SetInputImage(pixClone(pix)); // the layer's page size; it keeps this reference
        m_api.SetImage(pix);
        return m_api.Recognize(nullptr) == 0;
    }

    tesseract::TessBaseAPI m_api;
    tesseract::TessBaseAPI m_orientation; // finds how a page was turned
    std::string m_tessdata;
    bool m_ready = false;
    bool m_orientationTried = false;
    bool m_orientationLoaded = false;
};

std::string pageName(const fs::path &folder, int page)
{
    return (folder / ("page-" + std::to_string(page))).string();
}

// Lays each recognised page's text over the page as a form XObject. A
// page whose layer does not read back whole (Tesseract does not say when its
// file could not be written: a full disk) stays without one, and is named.
void layOver(QPDF &pdf, std::vector<QPDFPageObjectHelper> &pages, std::vector<PageWork> &work, const fs::path &folder,
             std::vector<std::unique_ptr<QPDF>> &texts)
{
    // Every page's layer draws with the same glyph-less font: one copy serves.
    std::map<std::string, QPDFObjectHandle> fonts;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (!work[index].layered)
            continue;
        auto text = std::make_unique<QPDF>();
        text->setSuppressWarnings(true);
        text->setAttemptRecovery(false);
        try {
            text->processFile((pageName(folder, int(index)) + ".pdf").c_str());
        } catch (const std::exception &) {
            work[index].layered = false;
            work[index].problem = "page " + std::to_string(index + 1) + ": its layer was not written whole in "
                + folder.parent_path().string();
            continue;
        }
        std::vector<QPDFPageObjectHelper> textPages = QPDFPageDocumentHelper(*text).getAllPages();
        if (textPages.empty())
            continue;
        QPDFObjectHandle form = pdf.copyForeignObject(textPages.front().getFormXObjectForPage());
        QPDFObjectHandle formFonts = form.getDict().getKey("/Resources").getKey("/Font");
        if (formFonts.isDictionary()) {
            for (const std::string &key : formFonts.getKeys()) {
                const auto [known, added] = fonts.emplace(key, formFonts.getKey(key));
                if (!added)
                    formFonts.replaceKey(key, known->second);
            }
        }
        // Read upright: turned back as far, counter-clockwise, onto the page.
        static const int turns[4][4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};
        const int *m = turns[work[index].quarterTurns % 4];
        form.getDict().replaceKey("/Matrix", QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(m[0]), QPDFObjectHandle::newInteger(m[1]),
                                                                          QPDFObjectHandle::newInteger(m[2]), QPDFObjectHandle::newInteger(m[3]),
                                                                          QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0)}));
        QPDFPageObjectHelper &page = pages[index];
        QPDFObjectHandle resources = page.getAttribute("/Resources", true);
        if (!resources.isDictionary()) {
            resources = QPDFObjectHandle::newDictionary();
            page.getObjectHandle().replaceKey("/Resources", resources);
        }
        if (!resources.getKey("/XObject").isDictionary())
            resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
        int suffix = 0;
        const std::string name = resources.getUniqueResourceName("/OCR", suffix);
        resources.getKey("/XObject").replaceKey(name, form);
        const std::string placed =
            page.placeFormXObject(form, name, page.getTrimBox().getArrayAsRectangle(), true, true, true);
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\n" + placed), false);
        texts.push_back(std::move(text)); // its streams are read when the output is written
    }
}
}

TextLayerResult AddTextLayer(const OcrArguments &args, const std::atomic<bool> &stop,
                             const std::function<void(int done, int total)> &pageDone)
{
    TextLayerResult result;
    const std::string tessdata = TessdataFolder(args.tessdata);
    if (std::string missing = MissingLanguage(tessdata, OcrLanguageList(args.languages)); !missing.empty()) {
        result.error = missing;
        return result;
    }
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
    try {
        pdf.setSuppressWarnings(true); // what cannot be mended is an error below
        pdf.processFile(args.input.c_str());
        pages = QPDFPageDocumentHelper(pdf).getAllPages();
    } catch (const std::exception &e) {
        result.error = std::string("cannot be read: ") + e.what();
        return result;
    }
    result.pages = int(pages.size());
    if (pages.empty()) {
        result.error = "the PDF has no pages";
        return result;
    }
    std::vector<PageWork> work(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        try {
            work[i].dpi = pageResolution(pages[i]);
        } catch (const std::exception &) {
            work[i].dpi = 300;
        }
    }

    // A folder of its own for the pages' layers, locked while this runs;
    // those of runs that were killed go first.
    std::error_code error;
    const std::string temporary = fs::temp_directory_path(error).string();
    RemoveStaleWorkFolders(temporary, "patentdl-ocr-");
    WorkFolder workFolder;
    if (!workFolder.create(temporary, "patentdl-ocr-")) {
        result.error = "no temporary folder";
        return result;
    }
    const fs::path folder = workFolder.path();

    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex reporting;
    std::string workerError;
    auto worker = [&] {
        std::unique_ptr<poppler::document> document(poppler::document::load_from_file(args.input));
        Recogniser recogniser(tessdata, args.languages);
        if (!document || !recogniser.ready()) {
            const std::lock_guard lock(reporting);
            workerError = document ? "Tesseract could not start for " + args.languages : "the PDF cannot be rendered";
            return;
        }
        for (int index = next++; index < int(work.size()) && !stop; index = next++) {
            PageWork &page = work[std::size_t(index)];
            const std::string label = "page " + std::to_string(index + 1) + ": ";
            std::unique_ptr<poppler::page> rendered(document->create_page(index));
            if (!rendered) {
                page.problem = label + "cannot be rendered";
            } else if (hasText(*rendered)) {
                page.hadText = true;
            } else {
                const poppler::rectf box = rendered->page_rect();
                const double width = box.width() / 72.0 * page.dpi;
                const double height = box.height() / 72.0 * page.dpi;
                if (width * height > double(MaxPagePixels)) {
                    page.problem = label + std::to_string(std::lround(width)) + " x " + std::to_string(std::lround(height))
                        + " pixels, more than the limit of " + std::to_string(MaxPagePixels / 1'000'000) + " million";
                } else {
                    poppler::page_renderer renderer;
                    renderer.set_image_format(poppler::image::format_gray8);
                    const poppler::image image = renderer.render_page(rendered.get(), page.dpi, page.dpi);
                    Pix *pix = image.is_valid() ? pixOf(image, page.dpi) : nullptr;
                    if (!pix)
                        page.problem = label + "cannot be rendered";
                    else if (!recogniser.recognise(pix, pageName(folder, index), page.quarterTurns))
                        page.problem = label + "its words could not be recognised";
                    else
                        page.layered = true;
                    pixDestroy(&pix);
                }
            }
            const int count = ++done;
            const std::lock_guard lock(reporting);
            if (pageDone)
                pageDone(count, int(work.size()));
        }
    };
    std::vector<std::thread> threads;
    const int count = std::max(1, std::min(args.threads, int(work.size())));
    for (int i = 0; i < count; ++i)
        threads.emplace_back(worker);
    for (std::thread &thread : threads)
        thread.join();
    if (stop) {
        result.error = "stopped";
        return result;
    }
    if (!workerError.empty()) {
        result.error = workerError;
        return result;
    }
    std::vector<std::unique_ptr<QPDF>> texts; // their streams are read when the output is written
    try {
        layOver(pdf, pages, work, folder, texts);
    } catch (const std::exception &e) {
        result.error = std::string("cannot be written: ") + e.what();
        return result;
    }
    for (const PageWork &page : work) {
        result.layered += page.layered;
        result.hadText += page.hadText;
        if (!page.problem.empty())
            result.problems.push_back(page.problem);
    }

    // Written beside the output under a name of its own, then put in its place.
    WholeFile file(args.output, args.output + ".ocr-");
    if (!file.open()) {
        result.error = "cannot be written: " + file.error();
        return result;
    }
    try {
        Pl_Flate::setCompressionLevel(9); // the layer's text streams are written plain by Tesseract
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&file.pipeline());
        // The layer's many small objects (a form, its font references, a
        // content stream a page) go compressed into object streams.
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    } catch (const std::exception &e) {
        result.error = std::string("cannot be written: ") + e.what();
        return result;
    }
    if (!file.commit()) {
        result.error = "cannot be written: " + file.error();
        return result;
    }
    result.ok = true;
    return result;
}
