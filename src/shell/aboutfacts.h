#pragma once

#include "base/aboutinfo.h"

// The facts of this run on this machine: the basic ones, the Qt WebEngine
// and libqpdf versions and the browser profile's folder.
AboutFacts CurrentAboutFacts();
