#pragma once

#include <QString>

class QSettings;

// Per-user text values addressed by (application title, section, key).
// Reading always names a default; a missing entry yields it. Nothing is ever
// deleted. Storage failures are absorbed.
class SettingsStore final
{
public:
    static SettingsStore &instance();

    QString get(const QString &section, const QString &key, const QString &defaultValue) const;
    void save(const QString &section, const QString &key, const QString &value);

    // Readers with the conversions the windows use: a stored value that is
    // not a number gives the default, so a number stays a number.
    int getInt(const QString &section, const QString &key, int defaultValue) const;
    double getDouble(const QString &section, const QString &key, double defaultValue) const;
    void saveInt(const QString &section, const QString &key, int value);
    void saveDouble(const QString &section, const QString &key, double value);
    void saveBool(const QString &section, const QString &key, bool value);

    // The INI file behind the store. Tests point it into a temporary folder.
    QString filePath() const { return m_path; }
    void setFilePath(const QString &path);
    static QString defaultFilePath();

    void sync();

private:
    SettingsStore();
    ~SettingsStore();
    Q_DISABLE_COPY_MOVE(SettingsStore)

    QString m_path;
    QSettings *m_settings = nullptr;
};

// Decimal text: "10" for ten, "2.5" for two and a half.
QString FormatDecimal(double value);
