#pragma once

// Tells MainWindows which class stands for each main window's form name.
// Called once at start-up, before the launcher loads.
void InstallMainWindowFactories();
