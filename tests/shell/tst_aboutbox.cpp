/*
 * Checks the facts gathered for the about box and how the box lays them out. The first test starts
 * from fresh settings and compares CurrentAboutFacts with the running Qt, the settings store's
 * file and the browser profile's cache path, and requires every folder it names to lie under
 * TestHome. The second fills an AboutFacts by hand, builds the box from it and reads the label
 * named Label1 line by line. In that label the first three lines must come in a fixed order, and
 * the rest may appear anywhere in it.
 */
#include "ui/aboutbox.h"
#include "base/settingsstore.h"
#include "support/webenginetestmain.h"
#include "shell/aboutfacts.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QLabel>

class AboutBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void factsOfThisRun();
    void boxShowsEveryFact();
};

void AboutBoxTest::factsOfThisRun()
{
    // Fresh settings first, so the settings file and folders reported below are those of this
    // run's test home.
    UseFreshSettings();
    const AboutFacts facts = CurrentAboutFacts();
    QCOMPARE(facts.version, QStringLiteral("1.0.0"));
    QCOMPARE(facts.qtVersion, QString::fromLatin1(qVersion()));
    QVERIFY(!facts.webEngineVersion.isEmpty());
    // Only a dot is required, so any dotted version passes and no particular number is pinned.
    QVERIFY(facts.chromiumVersion.contains(QLatin1Char('.')));
    QVERIFY(facts.qpdfVersion.contains(QLatin1Char('.')));
    QCOMPARE(facts.settingsFile, QDir::toNativeSeparators(SettingsStore::instance().filePath()));
    // Every folder named is this user's, never a shared or built-in one.
    // The cache is the one the profile uses, not a folder guessed beside it.
    QCOMPARE(facts.browserCache, QDir::toNativeSeparators(BrowserProfile()->cachePath()));
    // Both sides go through toNativeSeparators, so the prefix test also holds where paths use
    // backslashes.
    QVERIFY2(facts.browserCache.startsWith(QDir::toNativeSeparators(TestHome() + QStringLiteral("/cache"))),
             qPrintable(facts.browserCache));
    // A failing check prints the offending path as its message.
    for (const QString &path : {facts.settingsFile, facts.browserProfile, facts.browserCache, facts.dataFolder})
        QVERIFY2(path.startsWith(QDir::toNativeSeparators(TestHome())), qPrintable(path));
}

void AboutBoxTest::boxShowsEveryFact()
{
    AboutFacts facts;
    facts.version = QStringLiteral("3.2.1");
    facts.qtVersion = QStringLiteral("6.4.2");
    facts.webEngineVersion = QStringLiteral("6.4.2");
    facts.chromiumVersion = QStringLiteral("102.0.5005.177");
    facts.qpdfVersion = QStringLiteral("11.3.0");
    facts.settingsFile = QStringLiteral("/home/u/.config/x.ini");
    facts.browserProfile = QStringLiteral("/home/u/.local/share/p/QtWebEngine/patentdl");
    facts.browserCache = QStringLiteral("/home/u/.cache/p/QtWebEngine/patentdl");
    facts.dataFolder = QStringLiteral("/home/u/.local/share/p");
    fAbout box(facts);
    box.show();
    QVERIFY(box.windowTitle().startsWith(QStringLiteral("关于 Vornix")));
    // The label holds all facts as one text of newline-separated lines. value() gives an empty
    // string past the end, so a short text fails the comparison instead of reading out of range.
    const QStringList lines = box.findChild<QLabel *>(QStringLiteral("Label1"))->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Vornix欧洲专利检索批量下载管理器"));
    QCOMPARE(lines.value(1), QStringLiteral("版本：3.2.1"));
    QCOMPARE(lines.value(2), AboutPurpose);
    // These lines are only looked up, so their order may change, but each must equal a whole line.
    // For example, the libqpdf line carries "11.3.0" from facts.qpdfVersion.
    for (const QString &expected :
         {QStringLiteral("Qt 6.4.2（LGPL-3.0）"),
          QStringLiteral("Qt WebEngine 6.4.2，Chromium 102.0.5005.177（LGPL-3.0；Chromium：BSD-3-Clause 等）"),
          QStringLiteral("libqpdf 11.3.0（Apache-2.0）"), QStringLiteral("设置：/home/u/.config/x.ini"),
          QStringLiteral("浏览器配置（Cookie）：/home/u/.local/share/p/QtWebEngine/patentdl"),
          QStringLiteral("浏览器缓存：/home/u/.cache/p/QtWebEngine/patentdl"),
          QStringLiteral("程序数据（SaveList.dat 等）：/home/u/.local/share/p")})
        QVERIFY2(lines.contains(expected), qPrintable(expected));
}

PATENTDL_WEBENGINE_TEST_MAIN(AboutBoxTest)
#include "tst_aboutbox.moc"
