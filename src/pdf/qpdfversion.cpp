/*
 * Returns the qpdf library's version string as Latin-1 text.
 */
#include "pdf/qpdfversion.h"

#include <qpdf/qpdf-c.h>

QString QpdfVersion()
{
    return QString::fromLatin1(qpdf_get_qpdf_version());
}
