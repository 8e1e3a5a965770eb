/*
 * Checks how the interface language is chosen, resolved, stored and installed, and how the
 * language menu behaves. Text choices parse to LanguageChoice values and back. A choice plus a
 * locale resolves to an InterfaceLanguage, and a missing or unknown stored setting reads as
 * Chinese. Installing a language is checked through what Qt's standard buttons and the shown title
 * read, including a broken translation file that leaves Chinese in place. The slots run in
 * declaration order, and that matters because an installed translator is not removed between
 * slots.
 */
#include "base/apptitle.h"
#include "base/interfacelanguage.h"
#include "base/settingskeys.h"
#include "ui/languagemenu.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QMenu>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>

// The windows' language: the choice, where it is kept, and what is
// installed for it. Installed translators stay for the process, so the
// Chinese ones come first and the English last.
class InterfaceLanguageTest : public QObject
{
    Q_OBJECT
private slots:
    void choiceFromText_data();
    void choiceFromText();
    void resolve_data();
    void resolve();
    void storedChoice_data();
    void storedChoice();
    void standardButtonsReadChinese_data();
    void standardButtonsReadChinese();
    void brokenTranslationFallsBackToChinese_data();
    void brokenTranslationFallsBackToChinese();
    void menuStoresTheChoiceAndSaysWhenItApplies_data();
    void menuStoresTheChoiceAndSaysWhenItApplies();
    void englishShowsTheEnglishTitle();
};

// Rows list the accepted texts, and -1 marks a text that parses to no choice; the "EN" row shows
// that matching is exact and case-sensitive.
void InterfaceLanguageTest::choiceFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("choice"); // -1: none
    QTest::newRow("zh") << "zh" << int(LanguageChoice::Chinese);
    QTest::newRow("en") << "en" << int(LanguageChoice::English);
    QTest::newRow("system") << "system" << int(LanguageChoice::System);
    QTest::newRow("upper case is not a choice") << "EN" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("another language") << "fr" << -1;
}

void InterfaceLanguageTest::choiceFromText()
{
    QFETCH(QString, text);
    QFETCH(int, choice);
    const std::optional<LanguageChoice> parsed = LanguageChoiceFromText(text);
    // A missing optional becomes -1 so it can be compared against the same column as real choices.
    QCOMPARE(parsed ? int(*parsed) : -1, choice);
    // For every accepted text, LanguageChoiceText must give back exactly that text, so parsing and
    // printing are inverses.
    if (parsed)
        QCOMPARE(LanguageChoiceText(*parsed), text);
}

// System follows the locale: both simplified and traditional Chinese locales give Chinese, and
// others, even the C locale, give English. An explicit choice ignores the locale.
void InterfaceLanguageTest::resolve_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese on an English system")
        << int(LanguageChoice::Chinese) << "en_US" << int(InterfaceLanguage::Chinese);
    QTest::newRow("English on a Chinese system")
        << int(LanguageChoice::English) << "zh_CN" << int(InterfaceLanguage::English);
    QTest::newRow("system: simplified Chinese")
        << int(LanguageChoice::System) << "zh_CN" << int(InterfaceLanguage::Chinese);
    QTest::newRow("system: traditional Chinese")
        << int(LanguageChoice::System) << "zh_TW" << int(InterfaceLanguage::Chinese);
    QTest::newRow("system: German") << int(LanguageChoice::System) << "de_DE" << int(InterfaceLanguage::English);
    QTest::newRow("system: C") << int(LanguageChoice::System) << "C" << int(InterfaceLanguage::English);
}

void InterfaceLanguageTest::resolve()
{
    QFETCH(int, choice);
    QFETCH(QString, locale);
    QFETCH(int, language);
    QCOMPARE(int(ResolveLanguage(LanguageChoice(choice), QLocale(locale))), language);
}

void InterfaceLanguageTest::storedChoice_data()
{
    QTest::addColumn<QString>("stored"); // null: nothing stored
    QTest::addColumn<int>("choice");
    // A null QString means nothing is written, so the default Chinese is read; an unknown text
    // such as "klingon" gets the same default.
    QTest::newRow("nothing stored: Chinese") << QString() << int(LanguageChoice::Chinese);
    QTest::newRow("en") << "en" << int(LanguageChoice::English);
    QTest::newRow("system") << "system" << int(LanguageChoice::System);
    QTest::newRow("neither: the default") << "klingon" << int(LanguageChoice::Chinese);
}

void InterfaceLanguageTest::storedChoice()
{
    QFETCH(QString, stored);
    QFETCH(int, choice);
    // Each row starts from empty settings so a value written by an earlier row cannot leak in.
    UseFreshSettings();
    if (!stored.isNull())
        WriteSetting(Keys::InterfaceLanguage, stored);
    QCOMPARE(int(StoredLanguageChoice()), choice);
    // Whatever was stored before, storing English writes the text "en".
    StoreLanguageChoice(LanguageChoice::English);
    QCOMPARE(ReadSetting(Keys::InterfaceLanguage), QStringLiteral("en"));
}

// Qt's standard buttons speak the interface's language.
void InterfaceLanguageTest::standardButtonsReadChinese_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("word");
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("是");
    QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("否");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << QStringLiteral("确定");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("取消");
}

void InterfaceLanguageTest::standardButtonsReadChinese()
{
    QFETCH(int, button);
    QFETCH(QString, word);
    // Being static, Chinese is installed once for all rows instead of once per row; each row still
    // checks that Chinese was the language installed.
    static const InterfaceLanguage installed = InstallInterfaceLanguage(InterfaceLanguage::Chinese);
    QCOMPARE(int(installed), int(InterfaceLanguage::Chinese));
    QDialogButtonBox box{QDialogButtonBox::StandardButtons(QDialogButtonBox::StandardButton(button))};
    const QString text = box.button(QDialogButtonBox::StandardButton(button))->text();
    // Only the start is compared, so text the translation adds after the word still passes; the
    // actual text is printed on failure.
    QVERIFY2(text.startsWith(word), qPrintable(text));
}

void InterfaceLanguageTest::brokenTranslationFallsBackToChinese_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file at all
    // A null array writes no file and the empty array writes a zero-length file; the middle row
    // writes bytes that are no translation.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("damaged") << QByteArray("\x3c\xb8\x64\x18\xca\xef\x9c\x95 not a translation", 30);
    QTest::newRow("empty") << QByteArray("");
}

void InterfaceLanguageTest::brokenTranslationFallsBackToChinese()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("patentdl_en.qm"));
    // The QFile is closed when it leaves this block, so the bytes are on disk before the install
    // reads the file.
    if (!bytes.isNull()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Asking for English from an unusable file yields Chinese, and the shown title then equals the
    // untranslated title.
    QCOMPARE(int(InstallInterfaceLanguage(InterfaceLanguage::English, file)), int(InterfaceLanguage::Chinese));
    QCOMPARE(ShownAppTitle(), AppTitle());
}

void InterfaceLanguageTest::menuStoresTheChoiceAndSaysWhenItApplies_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("pick"); // the entry's position
    QTest::addColumn<QString>("nowStored");
    QTest::addColumn<QStringList>("said");
    // Picking entry 1 (English) while "zh" is stored writes "en" and shows the notice in English;
    // entry 0 does the reverse in Chinese.
    QTest::newRow("Chinese to English: said in English")
        << "zh" << 1 << "en" << QStringList{"The interface language changes the next time the program starts."};
    QTest::newRow("English to Chinese: said in Chinese")
        << "en" << 0 << "zh" << QStringList{"界面语言将在下次启动程序时更改。"};
    // Picking the entry that is already stored leaves the setting as it was and shows no notice.
    QTest::newRow("the choice in force again: nothing said") << "en" << 1 << "en" << QStringList{};
}

// "界面语言 / Language": the stored choice ticked; another one stored and said
// to apply from the next start, in the language chosen.
void InterfaceLanguageTest::menuStoresTheChoiceAndSaysWhenItApplies()
{
    QFETCH(QString, stored);
    QFETCH(int, pick);
    QFETCH(QString, nowStored);
    QFETCH(QStringList, said);
    UseFreshSettings();
    WriteSetting(Keys::InterfaceLanguage, stored);
    // The notices the menu shows are read back through prompter.texts() at the end.
    FakePrompter prompter;
    QMenu tools;
    AddLanguageMenu(&tools);
    // The submenu is found by object name, so AddLanguageMenu must give it that name.
    QMenu *languages = tools.findChild<QMenu *>(QStringLiteral("interfaceLanguageMenu"));
    QVERIFY(languages);
    QCOMPARE(languages->title(), QStringLiteral("界面语言 / Language"));
    const QList<QAction *> entries = languages->actions();
    QStringList captions;
    // Each caption gets a leading * when its entry is checked, giving "*中文|English|跟随系统 / System"
    // for stored "zh"; only the stored choice is ticked.
    for (QAction *entry : entries)
        captions << (entry->isChecked() ? QStringLiteral("*") : QString()) + entry->text();
    QCOMPARE(captions.join(QLatin1Char('|')),
             QStringLiteral("%1中文|%2English|跟随系统 / System")
                 .arg(stored == QLatin1String("zh") ? "*" : "", stored == QLatin1String("en") ? "*" : ""));
    // trigger() fires the entry as a click would, which stores the choice and may show the notice.
    entries.at(pick)->trigger();
    QCOMPARE(ReadSetting(Keys::InterfaceLanguage), nowStored);
    QCOMPARE(prompter.texts(), said);
}

// The embedded translation: the title the windows show, never the one the
// settings are kept under.
void InterfaceLanguageTest::englishShowsTheEnglishTitle()
{
    // Without a file argument the embedded English translation is used and succeeds; as the last
    // slot it leaves English installed only after the Chinese checks have run.
    QCOMPARE(int(InstallInterfaceLanguage(InterfaceLanguage::English)), int(InterfaceLanguage::English));
    QCOMPARE(ShownAppTitle(), QStringLiteral("Vornix European Patent Search and Batch Download Manager"));
    // AppTitle stays the untranslated Chinese title while ShownAppTitle is translated.
    QCOMPARE(AppTitle(), QStringLiteral("Vornix欧洲专利检索批量下载管理器"));
    // The notice text is the same English sentence the menu shows after a switch to English.
    QCOMPARE(LanguageChangeNotice(InterfaceLanguage::English),
             QStringLiteral("The interface language changes the next time the program starts."));
}

PATENTDL_TEST_MAIN(InterfaceLanguageTest)
#include "tst_interfacelanguage.moc"
