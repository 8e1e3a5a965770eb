#pragma once

#include <QString>

// Starts playing a wave file (a path, or ":/..." for a built-in copy) and
// returns at once. A missing file or audio device is silent.
void PlaySound(const QString &source);
