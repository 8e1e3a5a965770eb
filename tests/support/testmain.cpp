#include "testmain.h"

#include "base/appidentity.h"
#include "base/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QTemporaryDir *g_home = nullptr;
int g_settingsGeneration = 0;

// Runs when the test program ends, after main's own objects are gone (the
// application, browser profiles), failed tests included.
void RemoveTestHome()
{
    delete g_home;
    g_home = nullptr;
}
}

void PrepareTestEnvironment()
{
    g_home = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/patentdl-test-XXXXXX"));
    std::atexit(RemoveTestHome);
    const QByteArray home = g_home->path().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CACHE_HOME", home + "/cache");
    qputenv("XDG_RUNTIME_DIR", home + "/runtime");
    // Qt refuses a runtime folder others can read and falls back to one of
    // its own in the temporary folder, which nothing would remove.
    QDir().mkpath(g_home->path() + QStringLiteral("/runtime"));
    // No test may reach the user's keyring or other session services, nor
    // send its loopback requests through a proxy of the environment.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    for (const char *name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(name);
    QFile::setPermissions(g_home->path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ApplyApplicationIdentity();
    UseFreshSettings();
}

QString TestHome()
{
    return g_home ? g_home->path() : QString();
}

void UseFreshSettings()
{
    const QString path = TestHome() + QStringLiteral("/config/settings-%1.ini").arg(++g_settingsGeneration);
    QFile::remove(path);
    SettingsStore::instance().setFilePath(path);
    // A data folder of its own too: no test restores another's download list.
    qputenv("XDG_DATA_HOME", QStringLiteral("%1/data-%2").arg(TestHome()).arg(g_settingsGeneration).toLocal8Bit());
}
