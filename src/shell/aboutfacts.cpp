#include "shell/aboutfacts.h"

#include "browser/browserprofile.h"
#include "pdf/qpdfversion.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

AboutFacts CurrentAboutFacts()
{
    AboutFacts facts = BasicAboutFacts();
    facts.webEngineVersion = QString::fromLatin1(qWebEngineVersion());
    facts.chromiumVersion = QString::fromLatin1(qWebEngineChromiumVersion());
    facts.qpdfVersion = QpdfVersion();
    facts.browserProfile = QDir::toNativeSeparators(BrowserProfile()->persistentStoragePath());
    facts.browserCache = QDir::toNativeSeparators(BrowserProfile()->cachePath());
    return facts;
}
