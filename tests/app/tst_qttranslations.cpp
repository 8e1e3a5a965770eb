/*
 * Checks, row by row, that a dialog button box's standard buttons carry the Chinese word once
 * InstallQtTranslations has run.
 */
#include "app/qttranslations.h"
#include "support/testmain.h"

#include <QDialogButtonBox>
#include <QPushButton>

// Qt's standard buttons speak the interface's language.
class QtTranslationsTest : public QObject
{
    Q_OBJECT
private slots:
    void standardButtonsReadChinese_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("word");
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("是");
        QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("否");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << QStringLiteral("确定");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("取消");
    }
    void standardButtonsReadChinese()
    {
        QFETCH(int, button);
        QFETCH(QString, word);
        // The static installs the translations only on the first row; every later row checks that
        // same result.
        static const bool installed = InstallQtTranslations();
        QVERIFY(installed);
        QDialogButtonBox box{QDialogButtonBox::StandardButtons(QDialogButtonBox::StandardButton(button))};
        const QString text = box.button(QDialogButtonBox::StandardButton(button))->text();
        // Only the start is compared, so anything the translation puts after the word does not
        // fail the row.
        QVERIFY2(text.startsWith(word), qPrintable(text));
    }
};

PATENTDL_TEST_MAIN(QtTranslationsTest)
#include "tst_qttranslations.moc"
