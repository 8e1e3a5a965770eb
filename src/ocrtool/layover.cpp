/*
 * Lays each recognised page's one-page text PDF over the matching page of pdf. For every page
 * marked layered, the layer's first page becomes a form XObject, is copied into pdf, is turned to
 * match the page's rotation, and is drawn over the trim box after the page's own content. Font
 * resources with the same key share one object across pages. A layer that cannot be opened clears
 * layered and records a problem instead.
 */
#include "layover.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <map>

namespace fs = std::filesystem;

std::string PageLayerName(const fs::path &folder, int page)
{
    // Folder /tmp/x and page 0 give /tmp/x/page-0. The index is zero-based, and LayOver appends
    // ".pdf".
    return (folder / ("page-" + std::to_string(page))).string();
}

void LayOver(QPDF &pdf, std::vector<QPDFPageObjectHelper> &pages, std::vector<PageWork> &work, const fs::path &folder,
             std::vector<std::unique_ptr<QPDF>> &texts)
{
    // Every page's layer draws with the same glyph-less font: one copy serves.
    std::map<std::string, QPDFObjectHandle> fonts;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (!work[index].layered)
            continue;
        auto text = std::make_unique<QPDF>();
        text->setSuppressWarnings(true);
        // With recovery off, a truncated layer throws instead of being patched up, and the catch
        // turns that into a named problem.
        text->setAttemptRecovery(false);
        try {
            text->processFile((PageLayerName(folder, int(index)) + ".pdf").c_str());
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
                // emplace keeps the first object seen for a key. A later form with the same key is
                // pointed at that object instead.
                const auto [known, added] = fonts.emplace(key, formFonts.getKey(key));
                if (!added)
                    formFonts.replaceKey(key, known->second);
            }
        }
        // Read upright: turned back as far, counter-clockwise, onto the page.
        static const int turns[4][4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};
        // Each row holds a b c d of the form matrix. For quarterTurns 1, {0, 1, -1, 0} maps (x, y)
        // to (-y, x), a quarter turn counter-clockwise.
        const int *m = turns[work[index].quarterTurns % 4];
        form.getDict().replaceKey(
            "/Matrix",
            QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(m[0]), QPDFObjectHandle::newInteger(m[1]),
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
        const std::string placed = page.placeFormXObject(form, name, page.getTrimBox().getArrayAsRectangle(), true,
                                                         true, true);
        // The page's existing content is wrapped in q … Q, so graphics state it leaves behind does
        // not reach the layer drawn after it.
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\n" + placed), false);
        texts.push_back(std::move(text)); // its streams are read when the output is written
    }
}
