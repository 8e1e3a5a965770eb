#pragma once

#include <QString>

// The User-Agent the program's browser profile sends by default, known
// without starting a browser.
QString BrowserUserAgentText();
