#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The language of the windows: Chinese unless chosen otherwise. The command
// line's output never changes with it, and stored texts (settings values,
// kept lists, records) stay Chinese whatever the windows show.
enum class InterfaceLanguage { Chinese, English };

// The choice kept in the settings: "zh", "en" or "system" (English for any
// system locale that is not Chinese).
enum class LanguageChoice { Chinese, English, System };

std::optional<LanguageChoice> LanguageChoiceFromText(const QString &text);
QString LanguageChoiceText(LanguageChoice choice);
InterfaceLanguage ResolveLanguage(LanguageChoice choice, const QLocale &system);

// The stored choice; a value that is none of the three is taken as "zh".
LanguageChoice StoredLanguageChoice();
void StoreLanguageChoice(LanguageChoice choice);

// Installs Qt's own translations and, for English, the program's. Returns
// the language in force: Chinese when the English translation (qmFile)
// cannot be loaded, which is said once on standard error. Call once, after
// the application object exists and before the first window.
InterfaceLanguage InstallInterfaceLanguage(InterfaceLanguage wanted,
                                           const QString &qmFile = QStringLiteral(":/i18n/patentdl_en.qm"));

// What a change of the choice says, in the language chosen: it applies from
// the next start.
QString LanguageChangeNotice(InterfaceLanguage chosen);
