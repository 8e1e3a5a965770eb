#pragma once

#include <QString>

class QWidget;

// The main windows by form name. A window counts as loaded from its
// registration until it is destroyed, visible or not.
void RegisterForm(QWidget *window, const QString &formName);
// True when a loaded window has that form name, compared case-insensitively.
bool FormIsLoaded(const QString &formName);
QWidget *LoadedForm(const QString &formName);

namespace FormNames {
inline const QString Search = QStringLiteral("fPatentWebEuropean");
inline const QString Download = QStringLiteral("fFileDownload");
inline const QString Merge = QStringLiteral("Form_PDF");
}

// True when neither of the other two main windows is loaded, so a main
// window that has finished closing must bring the launcher back.
bool LauncherShouldReturn(const QString &closingFormName);
