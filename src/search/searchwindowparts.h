#pragma once

#include <QString>

// Shared by the files of the search window.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Translated where shown.
inline const QString CollectCaption = QStringLiteral(QT_TRANSLATE_NOOP("fPatentWebEuropean", "加入全部到列表"));
