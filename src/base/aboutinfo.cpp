/*
 * Builds the about box's facts and text in the base layer. A provider function, empty until
 * SetAboutFactsProvider installs one, supplies the facts of the run. Without a provider,
 * ProvidedAboutFacts falls back to BasicAboutFacts, which fills only the version, Qt, the settings
 * file and the data folder. AboutText translates each line in the "About" context before filling
 * in the facts, so a fact left empty shows as its label alone.
 */
#include "base/aboutinfo.h"

#include "base/apptitle.h"
#include "base/settingskeys.h"
#include "base/settingsstore.h"
#include "base/showntext.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
namespace {
std::function<AboutFacts()> &aboutFactsProvider()
{
    // A function-local static, so it exists from its first use, whatever the order of start-up.
    static std::function<AboutFacts()> provider;
    return provider;
}
}

AboutFacts BasicAboutFacts()
{
    AboutFacts facts;
    facts.version = QString::fromLatin1(BuildVersion::text);
    facts.qtVersion = QString::fromLatin1(qVersion());
    facts.settingsFile = QDir::toNativeSeparators(SettingsStore::instance().filePath());
    facts.dataFolder = QDir::toNativeSeparators(ProgramDataFolder());
    return facts;
}

void SetAboutFactsProvider(std::function<AboutFacts()> provider)
{
    // Installing an empty function brings back the fallback.
    aboutFactsProvider() = std::move(provider);
}

AboutFacts ProvidedAboutFacts()
{
    // An empty std::function tests false, which selects the basic facts.
    return aboutFactsProvider() ? aboutFactsProvider()() : BasicAboutFacts();
}

QString AboutText(const AboutFacts &facts)
{
    QStringList lines;
    // Each line is translated first and filled in afterwards, so translations keep their %1 and %2
    // places.
    lines << ShownAppTitle() << QCoreApplication::translate("About", "版本：%1").arg(facts.version)
          << ShownText("About", AboutPurpose) << QString() << QCoreApplication::translate("About", "使用的程序库：")
          << QCoreApplication::translate("About", "Qt %1（LGPL-3.0）").arg(facts.qtVersion)
          << QCoreApplication::translate("About", "Qt WebEngine %1，Chromium %2（LGPL-3.0；Chromium：BSD-3-Clause 等）")
                 .arg(facts.webEngineVersion, facts.chromiumVersion)
          << QCoreApplication::translate("About", "libqpdf %1（Apache-2.0）").arg(facts.qpdfVersion) << QString()
          << QCoreApplication::translate("About", "本机数据的位置（可备份）：")
          << QCoreApplication::translate("About", "设置：%1").arg(facts.settingsFile)
          << QCoreApplication::translate("About", "浏览器配置（Cookie）：%1").arg(facts.browserProfile)
          << QCoreApplication::translate("About", "浏览器缓存：%1").arg(facts.browserCache)
          << QCoreApplication::translate("About", "程序数据（SaveList.dat 等）：%1").arg(facts.dataFolder);
    // One line per entry, with no newline after the last.
    return lines.join(QLatin1Char('\n'));
}
