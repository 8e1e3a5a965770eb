/*
 * Starts from the basic about facts and fills in what only this layer can learn: the engine's
 * versions, the qpdf version and the browser folders.
 */
#include "shell/aboutfacts.h"

#include "browser/webengine/engineversions.h"
#include "pdf/qpdfversion.h"

#include <QDir>

AboutFacts CurrentAboutFacts()
{
    AboutFacts facts = BasicAboutFacts();
    const BrowserEngineFacts engine = CurrentBrowserEngineFacts();
    facts.webEngineVersion = engine.webEngineVersion;
    facts.chromiumVersion = engine.chromiumVersion;
    facts.qpdfVersion = QpdfVersion();
    facts.browserProfile = QDir::toNativeSeparators(engine.profileFolder);
    facts.browserCache = QDir::toNativeSeparators(engine.cacheFolder);
    return facts;
}
