#pragma once

// Tells MainWindows which class stands for each main window's form name.
void InstallMainWindowFactories();
