/*
 * Maps the language choice to and from its settings text, resolves it against the system locale,
 * and installs the Qt translators that put a language in force. Choice, resolution and
 * installation are separate calls: a stored choice is resolved to a language, which
 * InstallInterfaceLanguage then installs.
 */
#include "base/interfacelanguage.h"

#include "base/settingskeys.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

std::optional<LanguageChoice> LanguageChoiceFromText(const QString &text)
{
    // Exact, case-sensitive matches: "ZH" or " zh" give nullopt.
    if (text == QLatin1String("zh"))
        return LanguageChoice::Chinese;
    if (text == QLatin1String("en"))
        return LanguageChoice::English;
    if (text == QLatin1String("system"))
        return LanguageChoice::System;
    return std::nullopt;
}

QString LanguageChoiceText(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::English:
        return QStringLiteral("en");
    case LanguageChoice::System:
        return QStringLiteral("system");
    case LanguageChoice::Chinese:
        break;
    }
    return QStringLiteral("zh");
}

InterfaceLanguage ResolveLanguage(LanguageChoice choice, const QLocale &system)
{
    switch (choice) {
    case LanguageChoice::English:
        return InterfaceLanguage::English;
    case LanguageChoice::System:
        // Any Chinese locale, whatever its script or territory, counts as Chinese; every other
        // language gives English.
        return system.language() == QLocale::Chinese ? InterfaceLanguage::Chinese : InterfaceLanguage::English;
    case LanguageChoice::Chinese:
        break;
    }
    return InterfaceLanguage::Chinese;
}

LanguageChoice StoredLanguageChoice()
{
    const QString stored = ReadSetting(Keys::InterfaceLanguage);
    return LanguageChoiceFromText(stored).value_or(LanguageChoice::Chinese);
}

void StoreLanguageChoice(LanguageChoice choice)
{
    WriteSetting(Keys::InterfaceLanguage, LanguageChoiceText(choice));
}

namespace {
// Kept for the whole run, as the application keeps using it.
bool install(const QString &name, const QString &folder)
{
    // Parented to the application object, so it is freed with it; a translator that fails to load
    // is deleted at once.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
}

InterfaceLanguage InstallInterfaceLanguage(InterfaceLanguage wanted, const QString &qmFile)
{
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (wanted == InterfaceLanguage::English) {
        // With an empty folder, load takes qmFile as given, here a resource path.
        if (install(qmFile, QString()))
            return InterfaceLanguage::English; // Qt's own texts are English already
        std::fputs(qPrintable(QStringLiteral(
                                  "patentdl: the English translation %1 cannot be loaded; the windows stay Chinese\n")
                                  .arg(qmFile)),
                   stderr);
    }
    // Qt's own Chinese, so standard buttons and dialogs read 是/否, 确定/取消
    // like the rest (Debian: qt6-translations-l10n).
    install(QStringLiteral("qtbase_zh_CN"), qtFolder);
    // Chinese is returned whether or not Qt's Chinese texts load; a failed English load also ends
    // here.
    return InterfaceLanguage::Chinese;
}

// Said in the language chosen, not the one in force: both texts are fixed.
QString LanguageChangeNotice(InterfaceLanguage chosen)
{
    return chosen == InterfaceLanguage::English
        ? QStringLiteral("The interface language changes the next time the program starts.")
        : QStringLiteral("界面语言将在下次启动程序时更改。");
}
