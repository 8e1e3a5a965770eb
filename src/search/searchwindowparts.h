#pragma once

#include <QString>

// Shared by the files of the search window.
template<typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline const QString CollectCaption = QStringLiteral("加入全部到列表");
