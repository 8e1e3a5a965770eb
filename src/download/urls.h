#pragma once

#include <QString>

// Scheme and host of a URL, without the path and without a trailing slash.
QString UrlRoot(const QString &url);
