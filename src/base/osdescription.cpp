/*
 * Describes the operating system in one line, built on the first call and reused after: product
 * name, kernel type and version, and word size.
 */
#include "base/osdescription.h"

#include <QSysInfo>

QString OSDescription()
{
    static const QString text = QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType()
        + QLatin1Char(' ') + QSysInfo::kernelVersion() + QStringLiteral(") ") + QString::number(QSysInfo::WordSize)
        + QStringLiteral("-bit");
    return text;
}
