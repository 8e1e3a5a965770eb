#pragma once

#include <functional>

class QObject;

// The one way the program's state is kept when it ends, whichever way it
// ends: the download window's close, "退出软件", or SIGTERM. Keepers run
// first, before anything is stopped (so a list is kept with its running
// rows as they are); stoppers run after them on SIGTERM only, since the
// other ways out stop things themselves.
namespace ExitPath {

// Registers a step for as long as owner lives.
void addKeeper(QObject *owner, std::function<void()> keep);
void addStopper(QObject *owner, std::function<void()> stop);

// Runs every keeper.
void keep();

// SIGTERM (e.g. at logout): keepers, then stoppers, then the event loop
// ends with status. No question is asked.
void terminate(int status);

}
