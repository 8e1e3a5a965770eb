#pragma once

#include <memory>

class DownloadRules;

// Tells MainWindows which class stands for each main window's form name;
// the download windows follow the sources' rules given.
void InstallMainWindowFactories(std::shared_ptr<const DownloadRules> rules);
