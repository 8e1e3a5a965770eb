#pragma once

// Puts the program together: installs into the lower layers what only this
// layer knows (the main windows, the tools-menu entries, the browser's
// download client, the about box's facts, Open Patent Services). Called
// once at start, before any window opens.
void ComposeProgram();
