/*
 * Fills the hooks that ProgramServices hands to the windows it makes. These are the cache entries
 * shared by the search and download windows, a cache clearing at the launcher's exit, and the
 * page-join entries of each download window's tools menu.
 */
#include "shell/toolsentries.h"

#include "ui/mainwindows.h"
#include "base/showntext.h"
#include "download/ui/downloadwindow.h"
#include "pdf/autopagejoin.h"
#include "pdf/pagejoinsettings.h"
#include "pdf/ui/pagejoinwindow.h"
#include "search/ui/searchwindow.h"
#include "shell/programservices.h"
#include "tools/cachetools.h"
#include "tools/ui/cachewindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

void InstallCacheTools(ProgramServices &services, std::function<CacheLocations()> locations)
{
    // locations is called again at each use, so every clearing and every viewer works on the
    // locations as they are at that moment.
    const auto clear = [locations](QWidget *) { ClearBrowserCache(true, locations()); };
    const auto view = [locations](QWidget *owner) {
        fIEcache viewer(locations(), owner);
        viewer.exec();
    };
    services.searchWindowCache() = {view, clear};
    services.downloadWindowTools().clearCache = clear;
    // At exit the same clearing runs with false, where the menu entry passes true.
    MainWindows::instance().addExitStep([locations] { ClearBrowserCache(false, locations()); });
}

void InstallPageJoinEntries(ProgramServices &services)
{
    // Runs once for each download window as its tools menu is built. The automatic join is
    // parented to that window, so it ends with it.
    services.downloadWindowTools().extend = [](fFileDownload &window, QMenu *tools) {
        // The entries' texts are kept in Chinese and shown translated.
        QAction *batch = tools->addAction(ShownText("PageJoinText", PageJoinText::MenuEntry), &window,
                                          [&window] { PageJoinWindow::showWindow(&window); });
        batch->setObjectName(QStringLiteral("menuPageJoin"));
        auto *autoJoin = new AutoPageJoin(window.downloadList(), &window);
        autoJoin->setObjectName(QStringLiteral("autoPageJoin"));
        // Panel 1 keeps its fixed text; the join speaks in the notes panel.
        QObject::connect(autoJoin, &AutoPageJoin::statusText, window.notePanel(), &QLabel::setText);
        QAction *autoJoinAction = tools->addAction(ShownText("PageJoinText", PageJoinText::AutoMenuEntry));
        autoJoinAction->setObjectName(QStringLiteral("menuAutoPageJoin"));
        autoJoinAction->setCheckable(true);
        // The mark is set from the saved choice before the toggled connection exists, so this
        // first setChecked neither reaches the join nor writes the setting back.
        autoJoinAction->setChecked(ReadAutoPageJoin());
        autoJoin->setEnabled(autoJoinAction->isChecked());
        QObject::connect(autoJoinAction, &QAction::toggled, autoJoin, [autoJoin](bool on) {
            autoJoin->setEnabled(on);
            WriteAutoPageJoin(on);
        });
    };
}
