#pragma once

// Loads Qt's own Chinese translations, so standard buttons and dialogs read
// 是/否, 确定/取消 like the rest of the interface. True when they were found
// (Debian: qt6-translations-l10n). Call once, after the application object
// exists and before the first window.
bool InstallQtTranslations();
