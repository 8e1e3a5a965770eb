#pragma once

#include <QString>

// MimeToExtension: the file extension for the media type of a Content-Type
// header (anything from the first ";" on is ignored). Known types map by the
// table in mimetypes.cpp, other subtypes stand for themselves; the result is
// then cut to its leading run of letters a-z and is empty when that run is
// longer than five letters (application/x-pdf gives "x", application/json
// "json", application/postscript nothing).
QString MimeToExtension(const QString &mediaType);
