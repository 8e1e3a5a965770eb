#pragma once

class ProgramServices;

// Tells MainWindows which class stands for each main window's form name;
// the search and download windows work on what the services build for them.
void InstallMainWindowFactories(ProgramServices &services);
