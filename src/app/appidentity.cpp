#include "app/appidentity.h"

#include "app/apptitle.h"
#include "version.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

static void loadResources()
{
    // The resources live in a static library, so the linker keeps them only
    // when something names them.
    Q_INIT_RESOURCE(resources);
}

void ApplyApplicationIdentity()
{
    loadResources();
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(AppTitle());
    QCoreApplication::setApplicationVersion(QString::fromLatin1(BuildVersion::text));
    // Docks and window lists match the windows to the installed menu entry.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setDesktopFileName(QStringLiteral("org.patentdl.PatentDL"));
}
