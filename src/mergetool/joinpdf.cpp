#include "joinpdf.h"

#include "wholefile.h"

#include <qpdf/ClosedFileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

namespace {
namespace fs = std::filesystem;

constexpr std::size_t KeepFilesOpenLimit = 200;

void AppendPages(QPDF &joined, QPDF &source, const std::string &path)
{
    QPDFPageDocumentHelper sourcePages(source);
    const std::vector<QPDFPageObjectHelper> pages = sourcePages.getAllPages();
    if (pages.empty())
        throw std::runtime_error(path + ": no pages");
    QPDFPageDocumentHelper joinedPages(joined);
    for (const QPDFPageObjectHelper &page : pages)
        joinedPages.addPage(page, false);
}

void SetInfo(QPDF &joined, const JoinInfo &info)
{
    const std::pair<const char *, const std::string *> fields[] = {
        {"/Title", &info.title}, {"/Author", &info.author}, {"/Subject", &info.subject}, {"/Keywords", &info.keywords}};
    QPDFObjectHandle dictionary;
    for (const auto &[key, text] : fields) {
        if (text->empty())
            continue;
        if (!dictionary.isInitialized())
            dictionary = joined.makeIndirectObject(QPDFObjectHandle::newDictionary());
        // A Unicode string: PDFDocEncoding where it suffices, else UTF-16,
        // escaped as the file syntax needs.
        dictionary.replaceKey(key, QPDFObjectHandle::newUnicodeString(*text));
    }
    if (dictionary.isInitialized())
        joined.getTrailer().replaceKey("/Info", dictionary);
}

// A flat outline: one item per bookmark, each opening its page whole.
void SetOutline(QPDF &joined, const std::vector<JoinInfo::Bookmark> &bookmarks)
{
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(joined).getAllPages();
    QPDFObjectHandle outlines = joined.makeIndirectObject(QPDFObjectHandle::newDictionary());
    QPDFObjectHandle previous;
    int count = 0;
    for (const JoinInfo::Bookmark &bookmark : bookmarks) {
        if (bookmark.page < 1 || std::size_t(bookmark.page) > pages.size())
            continue;
        QPDFObjectHandle destination = QPDFObjectHandle::newArray();
        destination.appendItem(pages.at(std::size_t(bookmark.page - 1)).getObjectHandle());
        destination.appendItem(QPDFObjectHandle::newName("/Fit"));
        QPDFObjectHandle item = joined.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(bookmark.label));
        item.replaceKey("/Parent", outlines);
        item.replaceKey("/Dest", destination);
        if (!previous.isInitialized()) {
            outlines.replaceKey("/First", item);
        } else {
            previous.replaceKey("/Next", item);
            item.replaceKey("/Prev", previous);
        }
        previous = item;
        ++count;
    }
    if (count == 0)
        return;
    outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    outlines.replaceKey("/Last", previous);
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
    QPDFObjectHandle root = joined.getRoot();
    root.replaceKey("/Outlines", outlines);
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}
}

JoinResult JoinPdfFiles(const std::vector<std::string> &inputs, const std::string &output, const JoinInfo &info)
{
    if (inputs.empty())
        return {false, "no input files"};

    try {
        QPDF joined;
        joined.emptyPDF();
        joined.setSuppressWarnings(true);

        // Stream data is copied when the output is written, so every source
        // stays loaded until then. Past a few hundred inputs a source's file
        // is opened only while it is read, to stay within the open-file
        // limit; below that the files stay open, which reads faster.
        const bool reopenEachRead = inputs.size() > KeepFilesOpenLimit;
        std::vector<std::unique_ptr<QPDF>> sources;
        sources.reserve(inputs.size());
        for (const std::string &path : inputs) {
            auto source = std::make_unique<QPDF>();
            source->setSuppressWarnings(true);
            if (reopenEachRead) {
                auto file = std::make_shared<ClosedFileInputSource>(path.c_str());
                file->stayOpen(true);
                source->processInputSource(file);
                AppendPages(joined, *source, path);
                file->stayOpen(false);
            } else {
                source->processFile(path.c_str());
                AppendPages(joined, *source, path);
            }
            sources.push_back(std::move(source));
        }

        SetInfo(joined, info);
        SetOutline(joined, info.bookmarks);

        // Beside the output, so the final rename stays on one file system
        // and never replaces the output with a half-written file.
        const fs::path target(output);
        WholeFile file(output, (target.parent_path() / ("." + target.filename().string() + ".partial-")).string());
        if (!file.open())
            return {false, file.error()};
        QPDFWriter writer(joined);
        writer.setOutputPipeline(&file.pipeline());
        // Streams go out as they came in: no recompression, so the joined
        // file is about the size of its parts and is written quickly.
        writer.setCompressStreams(false);
        writer.setDecodeLevel(qpdf_dl_none);
        writer.write();
        if (!file.commit())
            return {false, file.error()};
        return {true, {}};
    } catch (const std::exception &e) {
        return {false, e.what()};
    }
}
