#include "textlayer.h"

#include "layover.h"
#include "memorybudget.h"
#include "pageplan.h"
#include "recogniser.h"
#include "stoprequest.h"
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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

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
        return "the Tesseract language folder " + folder
            + " does not exist (install the Debian package tesseract-ocr-eng)";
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
// A recogniser's model where the program's memory cannot be told.
constexpr std::size_t GuessedModelBytes = std::size_t(64) << 20;

bool hasText(const poppler::page &page)
{
    const poppler::byte_array text = page.text().to_utf8();
    return std::any_of(text.begin(), text.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

// What one recogniser's thread reads with: a document of its own (poppler's
// is not shared between threads) and its recogniser.
struct Reader
{
    std::unique_ptr<poppler::document> document;
    std::unique_ptr<Recogniser> recogniser;
    bool ready() const { return document && recogniser->ready(); }
};

// What the recognisers' threads share. Each holds it until it ends: a stop
// ends the run without waiting for a page being rendered, which cannot be
// cut short.
struct Run
{
    Run(const OcrArguments &arguments, std::string tessdataFolder, StopRequest &stopRequest,
        std::function<void(int done, int total)> pageDoneCall)
        : args(arguments)
        , tessdata(std::move(tessdataFolder))
        , stop(stopRequest)
        , budget(std::size_t(arguments.memoryMiB) << 20, stopRequest)
        , orientation(tessdata)
        , pageDone(std::move(pageDoneCall))
    {
    }

    const OcrArguments args;
    const std::string tessdata;
    fs::path folder;
    StopRequest &stop;
    MemoryBudget budget;
    Orientation orientation;
    std::vector<PageWork> work;
    const std::function<void(int done, int total)> pageDone;
    std::atomic<int> next{0};
    int working = 0; // threads that have not ended, under the stop's lock
    std::mutex reporting;
    int done = 0; // pages, under reporting
};

std::unique_ptr<Reader> startReader(Run &run)
{
    auto reader = std::make_unique<Reader>();
    reader->document.reset(poppler::document::load_from_file(run.args.input));
    reader->recogniser = std::make_unique<Recogniser>(run.tessdata, run.args.languages, run.orientation);
    return reader;
}

void readPage(Run &run, Reader &reader, const poppler::page &rendered, int index)
{
    PageWork &page = run.work[std::size_t(index)];
    const std::string label = "page " + std::to_string(index + 1) + ": ";
    Pix *pix = nullptr;
    {
        // The rendering goes once it is copied, before the words are read.
        poppler::page_renderer renderer;
        renderer.set_image_format(poppler::image::format_gray8);
        const poppler::image image = renderer.render_page(&rendered, page.plan.dpi, page.plan.dpi);
        pix = image.is_valid() ? PixOf(image, page.plan.dpi) : nullptr;
    }
    if (!pix)
        page.problem = label + "cannot be rendered";
    else if (!reader.recogniser->recognise(pix, PageLayerName(run.folder, index), page.quarterTurns))
        page.problem = label + "its words could not be recognised";
    else
        page.layered = true;
    pixDestroy(&pix);
}

void readPages(Run &run, Reader &reader)
{
    const int total = int(run.work.size());
    for (int index = run.next++; index < total && !run.stop.requested(); index = run.next++) {
        PageWork &page = run.work[std::size_t(index)];
        std::unique_ptr<poppler::page> rendered(reader.document->create_page(index));
        if (!rendered) {
            page.problem = "page " + std::to_string(index + 1) + ": cannot be rendered";
        } else if (hasText(*rendered)) {
            page.hadText = true;
        } else if (!page.plan.refusal.empty()) {
            page.problem = "page " + std::to_string(index + 1) + ": " + page.plan.refusal;
        } else {
            if (!run.budget.takeForPage(PageBytes(page.plan)))
                break;
            readPage(run, reader, *rendered, index);
            run.budget.pageDone(PageBytes(page.plan));
        }
        const std::lock_guard lock(run.reporting);
        const int count = ++run.done;
        if (run.pageDone)
            run.pageDone(count, total);
    }
}

// The memory an ordinary page of the file takes: the median of its pages'.
std::size_t typicalPageBytes(const std::vector<PageWork> &work)
{
    std::vector<std::size_t> bytes;
    for (const PageWork &page : work)
        bytes.push_back(PageBytes(page.plan));
    std::nth_element(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2), bytes.end());
    return bytes[bytes.size() / 2];
}

// Passes the output on to the file while no stop is asked for.
class StopCheck final : public Pipeline
{
public:
    StopCheck(Pipeline &next, const StopRequest &stop)
        : Pipeline("stop check", &next)
        , m_stop(stop)
    {
    }
    void write(unsigned char const *data, size_t length) override
    {
        if (m_stop.requested())
            throw std::runtime_error("stopped");
        getNext()->write(data, length);
    }
    void finish() override { getNext()->finish(); }

private:
    const StopRequest &m_stop;
};

void ignorePopplerMessage(const std::string &, void *) { }
}

TextLayerResult AddTextLayer(const OcrArguments &args, StopRequest &stop,
                             const std::function<void(int done, int total)> &pageDone)
{
    TextLayerResult result;
    const std::string tessdata = TessdataFolder(args.tessdata);
    if (std::string missing = MissingLanguage(tessdata, OcrLanguageList(args.languages)); !missing.empty()) {
        result.error = missing;
        return result;
    }
    // What cannot be read is said per page; poppler's own notes on a damaged
    // stream are not the program's to pass on.
    poppler::set_debug_error_function(ignorePopplerMessage, nullptr);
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
    auto run = std::make_shared<Run>(args, tessdata, stop, pageDone);
    run->work.resize(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        try {
            run->work[i].plan = PlanPage(pages[i]);
        } catch (const std::exception &) {
            run->work[i].plan = PagePlan{};
            run->work[i].plan.refusal = "its pictures cannot be read";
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
    run->folder = workFolder.path();

    // The budget holds what the program holds already (the PDF as read), the
    // orientation's model and each recogniser's: the first one's is measured
    // as it starts.
    SetTesseractProcessSettings();
    run->budget.take(ResidentBytes());
    const std::size_t before = ResidentBytes();
    std::unique_ptr<Reader> first = startReader(*run);
    if (!first->ready()) {
        result.error = first->document ? "Tesseract could not start for " + args.languages
                                       : "the PDF cannot be rendered";
        return result;
    }
    const std::size_t after = ResidentBytes();
    const std::size_t model = after > before ? after - before : GuessedModelBytes;
    run->budget.take(model);
    run->budget.take(Orientation::ModelBytes); // room for it, should a page need it

    // As many recognisers as fit with an ordinary page each, the first one
    // whatever the budget.
    const std::size_t each = model + typicalPageBytes(run->work);
    const std::size_t left = run->budget.left() + model;
    const int fit = int(std::min<std::size_t>(left / each, std::size_t(args.threads)));
    const int count = std::max(1, std::min(fit, int(pages.size())));
    run->working = count;
    std::vector<std::thread> threads;
    threads.emplace_back([run, reader = std::move(first)] {
        readPages(*run, *reader);
        run->stop.change([&] { --run->working; });
    });
    for (int i = 1; i < count; ++i) {
        run->budget.take(model);
        threads.emplace_back([run] {
            const std::unique_ptr<Reader> reader = startReader(*run);
            if (reader->ready())
                readPages(*run, *reader);
            run->stop.change([&] { --run->working; });
        });
    }
    if (!stop.wait([&] { return run->working == 0; })) {
        // A page being rendered is not waited for: the program ends.
        for (std::thread &thread : threads)
            thread.detach();
        result.error = "stopped";
        return result;
    }
    for (std::thread &thread : threads)
        thread.join();

    std::vector<std::unique_ptr<QPDF>> texts; // their streams are read when the output is written
    try {
        LayOver(pdf, pages, run->work, run->folder, texts);
    } catch (const std::exception &e) {
        result.error = std::string("cannot be written: ") + e.what();
        return result;
    }
    for (const PageWork &page : run->work) {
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
        StopCheck output(file.pipeline(), stop);
        writer.setOutputPipeline(&output);
        // The layer's many small objects (a form, its font references, a
        // content stream a page) go compressed into object streams.
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    } catch (const std::exception &e) {
        result.error = stop.requested() ? "stopped" : std::string("cannot be written: ") + e.what();
        return result;
    }
    if (stop.requested()) {
        result.error = "stopped";
        return result;
    }
    if (!file.commit()) {
        result.error = "cannot be written: " + file.error();
        return result;
    }
    result.ok = true;
    return result;
}
