#pragma once

#include <QString>

// The version of the libqpdf this program runs with.
QString QpdfVersion();
