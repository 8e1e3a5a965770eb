/*
 * Gathers what the about box shows and turns it into text. That covers the build and the Qt,
 * WebEngine, Chromium and qpdf versions found at run time, and the paths of the settings file, the
 * browser profile and the program data. CurrentAboutFacts fills the facts. AboutText writes any
 * set of facts as one line each, with the title first and an empty line between the groups.
 */
#include "app/aboutinfo.h"

#include "app/apptitle.h"
#include "app/settingskeys.h"
#include "app/settingsstore.h"
#include "pdf/qpdfversion.h"
#include "search/browserprofile.h"
#include "version.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

AboutFacts CurrentAboutFacts()
{
    AboutFacts facts;
    facts.version = QString::fromLatin1(BuildVersion::text);
    facts.qtVersion = QString::fromLatin1(qVersion());
    facts.webEngineVersion = QString::fromLatin1(qWebEngineVersion());
    facts.chromiumVersion = QString::fromLatin1(qWebEngineChromiumVersion());
    facts.qpdfVersion = QpdfVersion();
    // Paths use the platform's separators, so on Windows they read with backslashes, as the user
    // would type them.
    facts.settingsFile = QDir::toNativeSeparators(SettingsStore::instance().filePath());
    // The profile's persistent storage path, where its cookies and other stored data are kept.
    facts.browserProfile = QDir::toNativeSeparators(BrowserProfile()->persistentStoragePath());
    facts.dataFolder = QDir::toNativeSeparators(ProgramDataFolder());
    return facts;
}

QString AboutText(const AboutFacts &facts)
{
    QStringList lines;
    // Each empty QString becomes an empty line that separates the groups.
    lines << AppTitle() << QStringLiteral("版本：%1").arg(facts.version) << AboutPurpose << QString()
          << QStringLiteral("使用的程序库：")
          << QStringLiteral("Qt %1（LGPL-3.0）").arg(facts.qtVersion)
          << QStringLiteral("Qt WebEngine %1，Chromium %2（LGPL-3.0；Chromium：BSD-3-Clause 等）")
                 .arg(facts.webEngineVersion, facts.chromiumVersion)
          << QStringLiteral("libqpdf %1（Apache-2.0）").arg(facts.qpdfVersion) << QString()
          << QStringLiteral("本机数据的位置（可备份）：")
          << QStringLiteral("设置：%1").arg(facts.settingsFile)
          << QStringLiteral("浏览器配置（Cookie、缓存）：%1").arg(facts.browserProfile)
          << QStringLiteral("程序数据（SaveList.dat 等）：%1").arg(facts.dataFolder);
    // Joined with '\n', with no newline after the last line.
    return lines.join(QLatin1Char('\n'));
}
