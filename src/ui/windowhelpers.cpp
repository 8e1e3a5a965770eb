#include "ui/windowhelpers.h"

#include "base/prompter.h"
#include "ui/dialogprompter.h"

#include <QCoreApplication>
#include <QGuiApplication>

static void loadResources()
{
    // The resources live in a static library, so the linker keeps them only
    // when something names them.
    Q_INIT_RESOURCE(resources);
}

void InstallWindowHelpers()
{
    loadResources();
    static DialogPrompter dialogs;
    setDefaultPrompter(&dialogs);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setDesktopFileName(QStringLiteral("org.patentdl.PatentDL"));
}
