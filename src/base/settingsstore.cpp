/*
 * Keeps every setting as text in one INI file, through a single QSettings and under the entry path
 * "section/key". instance() gives the one store. setFilePath flushes and replaces the QSettings,
 * so callers keep the same store while the file behind it changes. Numbers and booleans are
 * written as text and parsed back on read, falling back to the caller's default.
 */
#include "base/settingsstore.h"

#include "base/apptitle.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

namespace {
QString entryPath(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}
}

SettingsStore &SettingsStore::instance()
{
    // Made on the first call; its constructor opens the default file.
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore()
{
    setFilePath(defaultFilePath());
}

SettingsStore::~SettingsStore()
{
    delete m_settings;
}

QString SettingsStore::defaultFilePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + AppTitle() + QStringLiteral(".ini");
}

void SettingsStore::setFilePath(const QString &path)
{
    // Pending writes go to the old file before it is closed and the path changes.
    if (m_settings)
        m_settings->sync();
    delete m_settings;
    m_path = path;
    m_settings = new QSettings(path, QSettings::IniFormat);
}

void SettingsStore::sync()
{
    m_settings->sync();
}

QString SettingsStore::get(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QVariant value = m_settings->value(entryPath(section, key));
    // Only an absent entry gives an invalid QVariant, so an entry stored as empty text reads as
    // empty, not as the default.
    if (!value.isValid())
        return defaultValue;
    // A hand-edited file may hold a list ("a, b") where text is expected.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void SettingsStore::save(const QString &section, const QString &key, const QString &value)
{
    m_settings->setValue(entryPath(section, key), value);
}

int SettingsStore::getInt(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // The default takes a round trip through text. Surrounding spaces are allowed, so " 5 " reads
    // 5, while "5x" or an out-of-range number gives defaultValue.
    const int value = get(section, key, QString::number(defaultValue)).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

double SettingsStore::getDouble(const QString &section, const QString &key, double defaultValue) const
{
    bool ok = false;
    const double value = get(section, key, FormatDecimal(defaultValue)).trimmed().toDouble(&ok);
    // A non-finite result is refused and gives defaultValue, as unparsable text does.
    return ok && std::isfinite(value) ? value : defaultValue;
}

void SettingsStore::saveInt(const QString &section, const QString &key, int value)
{
    save(section, key, QString::number(value));
}

void SettingsStore::saveDouble(const QString &section, const QString &key, double value)
{
    save(section, key, FormatDecimal(value));
}

void SettingsStore::saveBool(const QString &section, const QString &key, bool value)
{
    save(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString FormatDecimal(double value)
{
    // With 15 significant digits, 10 gives "10", 2.5 gives "2.5" and 0.1 gives "0.1", not a longer
    // binary expansion.
    return QString::number(value, 'g', 15);
}
