#pragma once

#include <QCoreApplication>
#include <QString>

// A text kept in a constant marked QT_TRANSLATE_NOOP(context, ...), as the
// windows show it: translated when a translation is installed, else as it is.
inline QString ShownText(const char *context, const QString &text)
{
    return QCoreApplication::translate(context, text.toUtf8().constData());
}
