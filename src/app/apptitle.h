#pragma once

#include <QString>

// The product title: launcher caption, suffix of the other captions and the
// application name under which every setting is kept.
inline const QString &AppTitle()
{
    static const QString title = QStringLiteral("Vornix欧洲专利检索批量下载管理器");
    return title;
}
