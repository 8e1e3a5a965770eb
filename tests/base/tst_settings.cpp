/*
 * Tests the settings store and the runtime settings read from it: the defaults of an empty store,
 * how numbers and the duplicate policy are written and read back, and how loading for the download
 * window falls back when stored values are bad. Each test starts from UseFreshSettings and a
 * default-constructed Runtime(), so what one test writes does not reach the next.
 */
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "base/settingsstore.h"
#include "support/testmain.h"

#include <QFile>

class SettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        UseFreshSettings();
        Runtime() = RuntimeSettings();
    }

    void defaultsOfAnEmptyStore_data();
    void defaultsOfAnEmptyStore();
    void decimalEncoding_data();
    void decimalEncoding();
    void valuesRoundTripUnderTheApplicationTitle();
    void numbersThatAreNotNumbersKeepTheDefault_data();
    void numbersThatAreNotNumbersKeepTheDefault();
    void runtimeValuesBeforeFirstLoad();
    void firstRunDownloadWindowLoad();
    void downloadWindowLoadReadsStoredValues();
    void duplicatePolicyOnLoad_data();
    void duplicatePolicyOnLoad();
    void duplicatePolicyOnClose();
    void garbageFileStillGivesDefaults();
};

namespace {
struct ExpectedDefault
{
    SettingKey key;
    const char *value;
};
// This is the text ReadSetting returns for each key while nothing is stored.
// defaultsOfAnEmptyStore_data adds one row per entry.
const ExpectedDefault Defaults[] = {
    {Keys::MaxFileSize, "10"},
    {Keys::DownloadMode, "2"},
    {Keys::ProxyEnabled, "0"},
    {Keys::ProxyHost, ""},
    {Keys::ProxyPort, ""},
    {Keys::ThreadPosition, "2"},
    {Keys::DuplicatePolicy, "重命名"},
    {Keys::AnalysisTimeoutPosition, "2"},
    {Keys::RateLimitDelayPosition, "5"},
    {Keys::PlacementScreen, "000"},
    {Keys::PlacementTop, "100"},
    {Keys::PlacementLeft, "100"},
    {Keys::PlacementWidth, "15000"},
    {Keys::PlacementHeight, "10000"},
    {Keys::CopyOpIndex, "4"},
};
}

void SettingsTest::defaultsOfAnEmptyStore_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(Defaults)); ++i)
        QTest::addRow("%s/%s", Defaults[i].key.section, Defaults[i].key.key) << i;
}

void SettingsTest::defaultsOfAnEmptyStore()
{
    QFETCH(int, index);
    QCOMPARE(ReadSetting(Defaults[index].key), QString::fromUtf8(Defaults[index].value));
}

void SettingsTest::decimalEncoding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("stored");
    // Whole numbers are stored without a decimal point and fractions as short decimals, and
    // reading back returns the same double.
    QTest::newRow("10 MB is stored without a point") << 10.0 << "10";
    QTest::newRow("two and a half") << 2.5 << "2.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("a tenth") << 0.1 << "0.1";
    QTest::newRow("large") << 123456.0 << "123456";
}

void SettingsTest::decimalEncoding()
{
    QFETCH(double, value);
    QFETCH(QString, stored);
    // The section 设置 and key 文件最大值 written here are read back through Keys::MaxFileSize.
    SettingsStore::instance().saveDouble(QStringLiteral("设置"), QStringLiteral("文件最大值"), value);
    QCOMPARE(ReadSetting(Keys::MaxFileSize), stored);
    QCOMPARE(ReadDoubleSetting(Keys::MaxFileSize), value);
}

void SettingsTest::valuesRoundTripUnderTheApplicationTitle()
{
    SettingsStore &store = SettingsStore::instance();
    store.save(QStringLiteral("fFileDownload"), QStringLiteral("分辨率"), QStringLiteral("1920*1080"));
    store.saveBool(QStringLiteral("设置"), QStringLiteral("代理服务器有效"), true);
    // A path holding a comma, a space and a backslash must come back unchanged, neither split nor
    // escaped.
    store.save(QStringLiteral("设置"), QStringLiteral("下载文件保存路径"), QStringLiteral("/tmp/a, b\\c/"));
    store.sync();
    QVERIFY(store.filePath().contains(QStringLiteral("config")));

    // A second store object over the same file sees the same values.
    const QString path = store.filePath();
    store.setFilePath(path);
    QCOMPARE(store.get(QStringLiteral("fFileDownload"), QStringLiteral("分辨率"), {}), QStringLiteral("1920*1080"));
    QCOMPARE(ReadSetting(Keys::ProxyEnabled), QStringLiteral("1"));
    QCOMPARE(ReadSetting(Keys::SaveFolder, {}), QStringLiteral("/tmp/a, b\\c/"));
    // The default file is named after the application title and ends in .ini.
    QVERIFY(SettingsStore::defaultFilePath().endsWith(QStringLiteral("Vornix欧洲专利检索批量下载管理器.ini")));
}

void SettingsTest::numbersThatAreNotNumbersKeepTheDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("maxFileSize");
    QTest::newRow("a word") << "十兆" << 10.0;
    QTest::newRow("empty") << "" << 10.0;
    // Spaces around a number are ignored. A word, an empty text, inf or a number with trailing
    // letters leaves the default of 10 MB.
    QTest::newRow("number with spaces") << " 25 " << 25.0;
    QTest::newRow("fraction") << "0.5" << 0.5;
    QTest::newRow("not a finite number") << "inf" << 10.0;
    QTest::newRow("trailing junk") << "12MB" << 10.0;
}

void SettingsTest::numbersThatAreNotNumbersKeepTheDefault()
{
    QFETCH(QString, stored);
    QFETCH(double, maxFileSize);
    WriteSetting(Keys::MaxFileSize, stored);
    Runtime().loadMaxFileSize();
    QCOMPARE(Runtime().maxFileSizeMB, maxFileSize);
}

void SettingsTest::runtimeValuesBeforeFirstLoad()
{
    // A RuntimeSettings not yet loaded holds zeros and empty strings, not the store's defaults; a
    // load fills those in.
    const RuntimeSettings fresh;
    QCOMPARE(fresh.downloadMode, qint16(0));
    QCOMPARE(fresh.proxyEnabled, qint16(0));
    QVERIFY(fresh.proxyHost.isEmpty());
    QVERIFY(fresh.proxyPort.isEmpty());
    QCOMPARE(fresh.maxFileSizeMB, 0.0);
    QVERIFY(fresh.saveFolder.isEmpty());
    QCOMPARE(fresh.saveFolderCancelled, false);
}

void SettingsTest::firstRunDownloadWindowLoad()
{
    Runtime().loadForDownloadWindow();
    QCOMPARE(Runtime().downloadMode, qint16(2));
    QCOMPARE(Runtime().proxyEnabled, qint16(0));
    QCOMPARE(Runtime().maxFileSizeMB, 10.0);
    QCOMPARE(LoadDuplicatePolicy(), DuplicatePolicy::Rename);
    QCOMPARE(ReadIntSetting(Keys::ThreadPosition) + 1, 3);
    // The save folder stays empty until the save-folder dialog loads it.
    QVERIFY(Runtime().saveFolder.isEmpty());
}

void SettingsTest::downloadWindowLoadReadsStoredValues()
{
    WriteSetting(Keys::DownloadMode, QStringLiteral("1"));
    WriteSetting(Keys::ProxyEnabled, QStringLiteral("1"));
    // Host and port are trimmed on load.
    WriteSetting(Keys::ProxyHost, QStringLiteral("  proxy.local "));
    WriteSetting(Keys::ProxyPort, QStringLiteral(" 8080"));
    WriteSetting(Keys::MaxFileSize, QStringLiteral("2.5"));
    Runtime().loadForDownloadWindow();
    QCOMPARE(Runtime().downloadMode, qint16(1));
    QCOMPARE(Runtime().proxyEnabled, qint16(1));
    QCOMPARE(Runtime().proxyHost, QStringLiteral("proxy.local"));
    QCOMPARE(Runtime().proxyPort, QStringLiteral("8080"));
    QCOMPARE(Runtime().maxFileSizeMB, 2.5);

    // A download mode that is not a number falls back to the default 2, not to the 1 loaded just
    // before.
    WriteSetting(Keys::DownloadMode, QStringLiteral("garbage"));
    Runtime().loadForDownloadWindow();
    QCOMPARE(Runtime().downloadMode, qint16(2));
}

void SettingsTest::duplicatePolicyOnLoad_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("policy");
    QTest::newRow("skip") << "跳过" << int(DuplicatePolicy::Skip);
    // Stored policy texts are compared after trimming. Any other text, the English skip included,
    // or an empty one selects Rename.
    QTest::newRow("overwrite with spaces") << " 覆盖 " << int(DuplicatePolicy::Overwrite);
    QTest::newRow("rename") << "重命名" << int(DuplicatePolicy::Rename);
    QTest::newRow("unknown text selects rename") << "skip" << int(DuplicatePolicy::Rename);
    QTest::newRow("empty selects rename") << "" << int(DuplicatePolicy::Rename);
}

void SettingsTest::duplicatePolicyOnLoad()
{
    QFETCH(QString, stored);
    QFETCH(int, policy);
    WriteSetting(Keys::DuplicatePolicy, stored);
    QCOMPARE(int(LoadDuplicatePolicy()), policy);
}

void SettingsTest::duplicatePolicyOnClose()
{
    // Each policy is written back as the same Chinese text that LoadDuplicatePolicy reads.
    StoreDuplicatePolicy(DuplicatePolicy::Skip);
    QCOMPARE(ReadSetting(Keys::DuplicatePolicy), QStringLiteral("跳过"));
    StoreDuplicatePolicy(DuplicatePolicy::Overwrite);
    QCOMPARE(ReadSetting(Keys::DuplicatePolicy), QStringLiteral("覆盖"));
    StoreDuplicatePolicy(DuplicatePolicy::Rename);
    QCOMPARE(ReadSetting(Keys::DuplicatePolicy), QStringLiteral("重命名"));
}

void SettingsTest::garbageFileStillGivesDefaults()
{
    const QString path = SettingsStore::instance().filePath();
    // The store is pointed away from path while the garbage is written and pointed back
    // afterwards, so the later setFilePath(path) takes up the file as written.
    SettingsStore::instance().setFilePath(path + QStringLiteral(".other"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is given explicitly because the bytes start with a NUL, where a C string would
    // end.
    file.write(QByteArray("\x00\xff\xfe[[[=\n=\n[设置]\n下载方式=\x01\x02\n", 36));
    file.close();
    SettingsStore::instance().setFilePath(path);
    Runtime().loadForDownloadWindow();
    // A bad download mode and a missing size both fall back to their defaults, 2 and 10 MB.
    QCOMPARE(Runtime().downloadMode, qint16(2));
    QCOMPARE(Runtime().maxFileSizeMB, 10.0);
}

PATENTDL_TEST_MAIN(SettingsTest)
#include "tst_settings.moc"
