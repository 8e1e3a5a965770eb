#pragma once

#include "base/combolistfile.h"

class QComboBox;

// A combo box filled from, and saved to, a combo-box list file.
void LoadComboFromFile(QComboBox *combo, const QString &path);
void SaveComboToFile(const QComboBox *combo, const QString &path);
