/*
 * Locates the program's own folders and gives typed reads and writes of SettingKey entries through
 * the shared SettingsStore. Each key's default comes from its declaration unless the caller names
 * one.
 */
#include "base/settingskeys.h"

#include "base/settingsstore.h"

#include <QDir>
#include <QStandardPaths>

QString ProgramDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath also makes missing parents, so later writes into the folder find it. A failure is not
    // reported here.
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder);
}

QString DefaultSaveFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\12345\\");
#else
    return QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/12345/"));
#endif
}

QString ReadSetting(const SettingKey &key)
{
    return ReadSetting(key, key.defaultText());
}

QString ReadSetting(const SettingKey &key, const QString &defaultValue)
{
    return SettingsStore::instance().get(key.sectionText(), key.keyText(), defaultValue);
}

int ReadIntSetting(const SettingKey &key)
{
    return SettingsStore::instance().getInt(key.sectionText(), key.keyText(), key.defaultText().toInt());
}

double ReadDoubleSetting(const SettingKey &key)
{
    return SettingsStore::instance().getDouble(key.sectionText(), key.keyText(), key.defaultText().toDouble());
}

void WriteSetting(const SettingKey &key, const QString &value)
{
    SettingsStore::instance().save(key.sectionText(), key.keyText(), value);
}
