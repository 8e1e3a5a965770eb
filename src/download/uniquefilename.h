#pragma once

#include <QString>

// UniqueFileName: the path itself when no file is there; otherwise the first
// free one of folder/base.ext, folder/base[0001].ext, folder/base[0002].ext ...
// where base is the name cut to 100 characters and stripped of a bracketed
// number it already ends in. Folders do not count as taken. A path without a
// folder comes back unchanged.
QString UniqueFileName(const QString &path);
