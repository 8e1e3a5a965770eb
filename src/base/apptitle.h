#pragma once

#include <QCoreApplication>
#include <QString>

// The product title: the application name under which every setting, the
// data folder and the OPS secret are kept. Never translated: another name
// would lose them.
inline const QString &AppTitle()
{
    static const QString title = QStringLiteral("Vornix欧洲专利检索批量下载管理器");
    return title;
}

// The title as the windows show it: launcher caption, suffix of the other
// captions, message boxes and the about box, in the interface's language.
inline QString ShownAppTitle()
{
    return QCoreApplication::translate("AppTitle", "Vornix欧洲专利检索批量下载管理器");
}
