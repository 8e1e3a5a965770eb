/*
 * Plans each page's rendering from its PDF objects alone. Every image XObject, its masks, and the
 * inline images of the page and its nested forms report their declared size through one callback.
 * That callback tracks the largest area and the first picture over MaxPagePixels. The largest area
 * over the crop box in square inches gives the dpi, which is clamped and checked against the same
 * limit. PageBytes turns the planned pixels into memory.
 */
#include "pageplan.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <vector>

namespace {
std::string millions(long long pixels)
{
    // Integer division, so 1,999,999 gives "1 million".
    return std::to_string(pixels / 1'000'000) + " million";
}

// A picture's declared size, as its decoder would take it; 0 x 0 when it
// declares none.
std::pair<double, double> declaredSize(QPDFObjectHandle dict)
{
    QPDFObjectHandle width = dict.getKey("/Width");
    QPDFObjectHandle height = dict.getKey("/Height");
    if (!width.isInteger() || !height.isInteger() || width.getIntValue() <= 0 || height.getIntValue() <= 0)
        return {0, 0};
    return {double(width.getIntValue()), double(height.getIntValue())};
}

// Hands the sizes that the inline pictures of a content stream declare
// (BI /W 100 /H 100 ... ID data EI) to claim.
class InlinePictures final : public QPDFObjectHandle::ParserCallbacks
{
public:
    explicit InlinePictures(std::function<void(QPDFObjectHandle dict)> claim)
        : m_claim(std::move(claim))
    {
    }
    void handleObject(QPDFObjectHandle object) override
    {
        // BI opens an inline picture. The plain objects after it are collected as key and value,
        // operators inside are skipped, and the inline image object closes it.
        if (object.isOperator() && object.getOperatorValue() == "BI") {
            m_inside = true;
            m_entries.clear();
        } else if (m_inside && object.isInlineImage()) {
            m_inside = false;
            QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
            // Entries pair up as key and value. Pairs whose key is not a name are skipped, and so
            // is a trailing unpaired object.
            for (std::size_t at = 0; at + 1 < m_entries.size(); at += 2) {
                if (!m_entries[at].isName())
                    continue;
                // Their abbreviations, as a picture's own dictionary spells them.
                const std::string key = m_entries[at].getName();
                dict.replaceKey(key == "/W" ? "/Width" : key == "/H" ? "/Height" : key, m_entries[at + 1]);
            }
            m_claim(dict);
        } else if (m_inside && !object.isOperator()) {
            m_entries.push_back(object);
        }
    }
    void handleEOF() override { }

private:
    std::function<void(QPDFObjectHandle dict)> m_claim;
    std::vector<QPDFObjectHandle> m_entries;
    bool m_inside = false;
};

// The inline pictures of the page and of its forms.
void forEachInlinePicture(QPDFPageObjectHelper &page, const std::function<void(QPDFObjectHandle dict)> &claim)
{
    InlinePictures pictures(claim);
    // A content stream that cannot be parsed is poppler's to render or not.
    const auto parse = [&pictures](QPDFPageObjectHelper contents) {
        try {
            contents.parseContents(&pictures);
        } catch (const std::exception &) {
        }
    };
    parse(page);
    page.forEachFormXObject(true,
                            [&](QPDFObjectHandle &form, QPDFObjectHandle &, const std::string &) { parse(form); });
}
}

PagePlan PlanPage(QPDFPageObjectHelper &page)
{
    PagePlan plan;
    double largest = 0;
    std::string refusal;
    const auto claim = [&](QPDFObjectHandle dict, const std::string &what) {
        const auto [width, height] = declaredSize(dict);
        largest = std::max(largest, width * height);
        // Only the first picture over the limit is named, but every picture still feeds largest.
        if (width * height > double(MaxPagePixels) && refusal.empty())
            refusal = what + " of " + std::to_string(std::llround(width)) + " x " + std::to_string(std::llround(height))
                + " pixels, more than the limit of " + millions(MaxPagePixels);
    };
    page.forEachImage(true, [&](QPDFObjectHandle &image, QPDFObjectHandle &, const std::string &) {
        QPDFObjectHandle dict = image.getDict();
        claim(dict, "a picture");
        // Its masks are decoded with it.
        for (const char *key : {"/SMask", "/Mask"}) {
            if (dict.getKey(key).isStream())
                claim(dict.getKey(key).getDict(), "a picture's mask");
        }
    });
    forEachInlinePicture(page, [&](QPDFObjectHandle dict) { claim(dict, "an inline picture"); });
    if (!refusal.empty()) {
        plan.refusal = refusal;
        return plan;
    }
    const QPDFObjectHandle::Rectangle box = page.getCropBox().getArrayAsRectangle();
    const double widthIn = std::abs(box.urx - box.llx) / 72.0;
    const double heightIn = std::abs(box.ury - box.lly) / 72.0;
    // A 7000 x 9000 picture on an 8.5 x 11 inch page gives sqrt(63,000,000 / 93.5), about 821 dpi,
    // clamped to 400. A page without pictures gives 0 and so 300.
    const int scanned = largest > 0 && widthIn * heightIn > 0
        ? int(std::lround(std::sqrt(largest / (widthIn * heightIn))))
        : 0;
    plan.dpi = std::clamp(scanned, MinRenderDpi, MaxRenderDpi);
    const double width = widthIn * plan.dpi;
    const double height = heightIn * plan.dpi;
    // An A0 page, 33.1 x 46.8 inches, is about 248 million pixels at 400 dpi and is refused. At
    // 300 dpi it is about 139 million.
    if (width * height > double(MaxPagePixels)) {
        plan.refusal = std::to_string(std::lround(width)) + " x " + std::to_string(std::lround(height))
            + " pixels, more than the limit of " + millions(MaxPagePixels);
        return plan;
    }
    plan.pixels = std::llround(width) * std::llround(height);
    return plan;
}

std::size_t PageBytes(const PagePlan &plan)
{
    // Letter size at 300 dpi, 2550 x 3300 = 8,415,000 pixels, takes about 42 MB.
    return std::size_t(plan.pixels) * PageBytesPerPixel;
}
