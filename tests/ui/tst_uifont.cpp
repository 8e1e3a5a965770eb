/*
 * Checks that the application font lists the preferred Chinese families first and keeps the
 * desktop's family last. It also checks that UiFont puts a caller's family ahead of the preferred
 * ones, and that at least one preferred family is installed for Simplified Chinese.
 */
#include "ui/uifont.h"
#include "support/testmain.h"

#include <QFontDatabase>
#include <QFontInfo>

class UiFontTest : public QObject
{
    Q_OBJECT
private slots:
    void applicationFontPutsChineseFontsFirst();
    void captionFontKeepsItsOwnFamilyFirst();
    void aChineseFontIsInstalled();
};

void UiFontTest::applicationFontPutsChineseFontsFirst()
{
    // This is read before ApplyUiFont changes the font, so it can be looked for at the end of the
    // new list.
    const QString desktopFamily = QApplication::font().family();
    ApplyUiFont();
    const QStringList families = QApplication::font().families();
    QCOMPARE(families.mid(0, UiFontFamilies().size()), UiFontFamilies());
    QCOMPARE(families.constLast(), desktopFamily);
}

void UiFontTest::captionFontKeepsItsOwnFamilyFirst()
{
    ApplyUiFont();
    const QFont font = UiFont(10.5, {QStringLiteral("宋体")});
    QCOMPARE(font.pointSizeF(), 10.5);
    QCOMPARE(font.families().value(0), QStringLiteral("宋体"));
    // The caller's family comes first and the preferred families follow it as fallbacks.
    QCOMPARE(font.families().value(1), UiFontFamilies().constFirst());
}

// What a user sees: the setup installs one of the families, and it draws
// Chinese, so no caption shows empty boxes.
void UiFontTest::aChineseFontIsInstalled()
{
    const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    bool found = false;
    for (const QString &family : UiFontFamilies())
        found = found || installed.contains(family, Qt::CaseInsensitive);
    QVERIFY2(found, "no font with Chinese characters installed: run scripts/setup.sh");
}

PATENTDL_TEST_MAIN(UiFontTest)
#include "tst_uifont.moc"
