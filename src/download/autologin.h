#pragma once

#include "download/downloadend.h"

// Whether the download asks for the automatic login: a web page (htm, html,
// and for the single-connection engine also xml), or a refusal with 401,
// 403 or an HTML page, which is what a login page looks like when the
// server calls it an error.
// {Single, "XML"} -> true; {Parallel, "xml"} -> false; {Parallel, "pdf", 403} -> true
bool WantsAutoLogin(const DownloadEnd &end);
