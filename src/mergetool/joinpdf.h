#pragma once

#include "joininfo.h"

#include <string>
#include <vector>

struct JoinResult
{
    bool ok = false;
    std::string error; // why the join failed; empty on success
};

// Joins the pages of the inputs, in order, into one PDF at output. The output
// is written beside its final place under a temporary name and renamed onto
// it only when every input was read and the whole file was written, so the
// output path holds a file after the call exactly when the join succeeded (a
// file that was there before a failed join is left as it was); every write
// is checked, so a full disk fails the join. The info's
// non-empty texts become the document's Title, Author, Subject and Keywords;
// its bookmarks become the outline, each at the start of its page, those
// past the joined document's last page left out.
JoinResult JoinPdfFiles(const std::vector<std::string> &inputs, const std::string &output, const JoinInfo &info = {});
