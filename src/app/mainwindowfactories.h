#pragma once

// Tells MainWindows which class stands for each main window's form name,
// and wires the cache tools into the menus and the exit.
// Called once at start-up, before the launcher loads.
void InstallMainWindowFactories();
