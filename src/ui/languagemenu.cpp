/*
 * Adds to a menu a submenu of three checkable, mutually exclusive language choices, with the
 * stored choice checked. Picking a choice other than the stored one stores it and shows
 * LanguageChangeNotice for the language it resolves to under the system locale.
 */
#include "ui/languagemenu.h"

#include "base/interfacelanguage.h"
#include "base/prompter.h"

#include <QActionGroup>
#include <QLocale>
#include <QMenu>

void AddLanguageMenu(QMenu *menu)
{
    // Fixed, not translated: the way back must read in either language.
    QMenu *languages = menu->addMenu(QStringLiteral("界面语言 / Language"));
    languages->setObjectName(QStringLiteral("interfaceLanguageMenu"));
    // A QActionGroup is exclusive by default, so only one entry shows as checked.
    auto *group = new QActionGroup(languages);
    const LanguageChoice stored = StoredLanguageChoice();
    const std::pair<LanguageChoice, QString> entries[] = {
        {LanguageChoice::Chinese, QStringLiteral("中文")},
        {LanguageChoice::English, QStringLiteral("English")},
        {LanguageChoice::System, QStringLiteral("跟随系统 / System")},
    };
    for (const auto &[choice, caption] : entries) {
        QAction *action = languages->addAction(caption);
        action->setCheckable(true);
        action->setChecked(choice == stored);
        action->setData(LanguageChoiceText(choice));
        group->addAction(action);
        // The init-capture is needed because structured bindings cannot be captured by name before
        // C++20. The submenu as context ends the connection when the submenu is destroyed.
        QObject::connect(action, &QAction::triggered, languages, [choice = choice] {
            if (choice == StoredLanguageChoice())
                return;
            StoreLanguageChoice(choice);
            prompter().info(LanguageChangeNotice(ResolveLanguage(choice, QLocale::system())));
        });
    }
}
