#pragma once

// What every window of the program relies on, installed by the composition
// root once the application object exists: the built-in sounds, icons and
// pictures, the dialogs as the program's prompter, and the name of the
// installed menu entry, by which docks and window lists match the windows.
void InstallWindowHelpers();
