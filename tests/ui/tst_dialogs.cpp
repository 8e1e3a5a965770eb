/*
 * Drives the options dialog (fOption) and the save folder dialog (fSeleFileSavePath) through
 * widgets found by object name. It checks what reaches the settings store, the Runtime() values,
 * the save list file and the prompts recorded by FakePrompter. init gives each test fresh
 * settings, reset runtime values, a new temporary folder and no save list file, and cleanup
 * deletes any window registered as the download form. Some tests call ApplyOptions with
 * OptionValues, or ConfirmSaveFolder, directly, so the rules can be checked without a dialog.
 */
#include "ui/combolist.h"
#include "ui/formregistry.h"
#include "base/options.h"
#include "ui/optionsdialog.h"
#include "base/runtimesettings.h"
#include "base/savefolder.h"
#include "search/ui/savefolderdialog.h"
#include "base/settingskeys.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
// Stands in for the download window: records what the dialog tells it.
class ModeWindow final : public QWidget, public DownloadModeDisplay
{
public:
    // Appends each mode in call order, so a test can check both how often the window was told and
    // with which values.
    void showDownloadMode(int mode) override { shown.append(mode); }
    QList<int> shown;
};

// Looks a widget up by its object name and yields null when no such child exists.
template <typename T> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}
}

class DialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void optionsShowStoredValuesBeforeTheDownloadWindowLoads();
    void optionsConfirmStoresAndAppliesEverything();
    void optionsProxyFormat_data();
    void optionsProxyFormat();
    void optionsRefuseASizeThatIsNotANumber();
    void optionsTellTheLoadedDownloadWindow();
    void optionsCloseChangesNothing();

    void saveFolderFirstRunProposesTheDefault();
    void saveFolderConfirmCreatesStoresAndRemembers();
    void saveFolderCancelLeavesEverything();
    void saveFolderThatCannotBeMadeKeepsTheDialogOpen_data();
    void saveFolderThatCannotBeMadeKeepsTheDialogOpen();
    void saveFolderDuplicatesAndTheHundredLimit();

private:
    QStringList saveList() const;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void DialogsTest::init()
{
    // Settings, runtime values and the save list are shared by all tests, so each test starts from
    // the same empty state. Without removing the list, a file left by one test would fill the
    // combo in the next.
    UseFreshSettings();
    // Runtime() can be assigned to, so a default RuntimeSettings resets every runtime value at
    // once.
    Runtime() = RuntimeSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    QFile::remove(SaveListPath());
}

void DialogsTest::cleanup()
{
    // Deleting null does nothing, so this is harmless when no test registered a download form.
    delete LoadedForm(FormNames::Download);
}

QStringList DialogsTest::saveList() const
{
    QFile file(SaveListPath());
    // An absent or unreadable file gives a marker item, so a comparison with an expected list
    // fails instead of matching an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    // The text is split on CR LF with empty parts skipped, so the final terminator adds no item.
    // Duplicate lines are kept here, unlike in ReadComboList.
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void DialogsTest::optionsShowStoredValuesBeforeTheDownloadWindowLoads()
{
    WriteSetting(Keys::DownloadMode, QStringLiteral("1"));
    WriteSetting(Keys::ProxyEnabled, QStringLiteral("1"));
    WriteSetting(Keys::ProxyHost, QStringLiteral("proxy.local"));
    WriteSetting(Keys::ProxyPort, QStringLiteral("3128"));
    WriteSetting(Keys::MaxFileSize, QStringLiteral("2.5"));
    // The dialog picks up the stored values when it is constructed, while no download window is
    // registered.
    fOption dialog;
    QVERIFY(child<QRadioButton>(&dialog, "Option1")->isChecked());
    QVERIFY(child<QCheckBox>(&dialog, "Check1")->isChecked());
    QCOMPARE(child<QLineEdit>(&dialog, "Text6")->text(), QStringLiteral("proxy.local"));
    QCOMPARE(child<QLineEdit>(&dialog, "Text8")->text(), QStringLiteral("3128"));
    QCOMPARE(child<QLineEdit>(&dialog, "Text1")->text(), QStringLiteral("2.5"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("设置"));
}

void DialogsTest::optionsConfirmStoresAndAppliesEverything()
{
    FakePrompter prompts;
    fOption dialog;
    child<QRadioButton>(&dialog, "Option2")->setChecked(true);
    child<QCheckBox>(&dialog, "Check1")->setChecked(true);
    // Spaces around the host and port are typed on purpose: the stored and runtime values checked
    // below come out trimmed.
    child<QLineEdit>(&dialog, "Text6")->setText(QStringLiteral("  10.0.0.1 "));
    child<QLineEdit>(&dialog, "Text8")->setText(QStringLiteral(" 8080 "));
    child<QCheckBox>(&dialog, "Check2")->setChecked(true);
    child<QLineEdit>(&dialog, "Text1")->setText(QStringLiteral("25"));
    child<QPushButton>(&dialog, "Command1")->click();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // A valid proxy and a numeric size raise no prompt at all.
    QVERIFY(prompts.calls().isEmpty());
    QCOMPARE(Runtime().downloadMode, qint16(2));
    QCOMPARE(Runtime().proxyHost, QStringLiteral("10.0.0.1"));
    QCOMPARE(Runtime().maxFileSizeMB, 25.0);
    QCOMPARE(ReadSetting(Keys::DownloadMode), QStringLiteral("2"));
    QCOMPARE(ReadSetting(Keys::ProxyEnabled), QStringLiteral("1"));
    QCOMPARE(ReadSetting(Keys::ProxyHost), QStringLiteral("10.0.0.1"));
    QCOMPARE(ReadSetting(Keys::ProxyPort), QStringLiteral("8080"));
    QCOMPARE(ReadSetting(Keys::AskSaveFolderOnHarvest), QStringLiteral("1"));
    QCOMPARE(ReadSetting(Keys::MaxFileSize), QStringLiteral("25"));
    // Check2 is stored under AskSaveFolderOnHarvest and also sets the flag that
    // PromptSaveFolderFlag reads.
    QVERIFY(PromptSaveFolderFlag());

    // Shown again, the dialog reflects what was confirmed.
    fOption again;
    QVERIFY(child<QRadioButton>(&again, "Option2")->isChecked());
    QVERIFY(child<QCheckBox>(&again, "Check2")->isChecked());
}

void DialogsTest::optionsProxyFormat_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("message");
    // Each row fills only the proxy fields; message says whether the single format warning is
    // expected.
    QTest::newRow("empty address") << true << "  "
                                   << "80" << true;
    QTest::newRow("port not a number") << true << "proxy"
                                       << "80a" << true;
    QTest::newRow("empty port") << true << "proxy"
                                << "" << true;
    QTest::newRow("valid") << true << "proxy"
                           << "3128" << false;
    // With the proxy off, an empty host and the port "x" pass without any check.
    QTest::newRow("proxy off: nothing checked") << false << ""
                                                << "x" << false;
}

void DialogsTest::optionsProxyFormat()
{
    QFETCH(bool, enabled);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(bool, message);
    FakePrompter prompts;
    OptionValues values;
    values.downloadMode = 2;
    values.proxyEnabled = enabled;
    values.proxyHost = host;
    values.proxyPort = port;
    values.maxFileSize = QStringLiteral("10");
    // ApplyOptions returns true even when the proxy warning is shown, so the warning never blocks
    // applying or storing.
    QVERIFY(ApplyOptions(values));
    QCOMPARE(prompts.texts(),
             message ? QStringList{QStringLiteral("代理服务器网址或者端口格式不对！")} : QStringList{});
    // Stored all the same.
    QCOMPARE(ReadSetting(Keys::ProxyHost), host.trimmed());
    QCOMPARE(ReadSetting(Keys::ProxyPort), port.trimmed());
}

void DialogsTest::optionsRefuseASizeThatIsNotANumber()
{
    FakePrompter prompts;
    WriteSetting(Keys::MaxFileSize, QStringLiteral("10"));
    fOption dialog;
    // The dialog is shown so that isVisible below can tell that the click did not close it.
    dialog.show();
    child<QRadioButton>(&dialog, "Option1")->setChecked(true);
    // A size that is not a number stops the whole confirm with one error. The mode chosen with
    // Option1 is not stored either, so DownloadMode still reads "2", not "1".
    child<QLineEdit>(&dialog, "Text1")->setText(QStringLiteral("十"));
    child<QPushButton>(&dialog, "Command1")->click();
    QCOMPARE(prompts.calls(), (QList<FakePrompter::Call>{{QStringLiteral("error"), SizeNotNumberText}}));
    QVERIFY(dialog.isVisible());
    QCOMPARE(Runtime().maxFileSizeMB, 10.0);
    QCOMPARE(ReadSetting(Keys::MaxFileSize), QStringLiteral("10"));
    QCOMPARE(ReadSetting(Keys::DownloadMode), QStringLiteral("2")); // nothing half-applied
}

void DialogsTest::optionsTellTheLoadedDownloadWindow()
{
    auto *window = new ModeWindow;
    // Registering under FormNames::Download makes each ApplyOptions pass the new mode to this
    // window; cleanup deletes it afterwards.
    RegisterForm(window, FormNames::Download);
    OptionValues values;
    values.maxFileSize = QStringLiteral("10");
    values.downloadMode = 2;
    QVERIFY(ApplyOptions(values));
    values.downloadMode = 1;
    QVERIFY(ApplyOptions(values));
    // There is one notification per ApplyOptions, in call order: 2, then 1.
    QCOMPARE(window->shown, (QList<int>{2, 1}));
}

void DialogsTest::optionsCloseChangesNothing()
{
    fOption dialog;
    child<QLineEdit>(&dialog, "Text1")->setText(QStringLiteral("99"));
    // Command2 closes with Rejected. The typed 99 never reaches Runtime() or the setting, and both
    // keep 10.
    child<QPushButton>(&dialog, "Command2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Runtime().maxFileSizeMB, 10.0);
    QCOMPARE(ReadSetting(Keys::MaxFileSize), QStringLiteral("10"));
}

void DialogsTest::saveFolderFirstRunProposesTheDefault()
{
    // With no stored folder, constructing the dialog proposes DefaultSaveFolder and already writes
    // it to Runtime().saveFolder. Option1 is disabled and Option2 is checked.
    fSeleFileSavePath dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("选择下载保存路径－Vornix软件"));
    QCOMPARE(child<QComboBox>(&dialog, "Combo1")->currentText(), DefaultSaveFolder());
    QVERIFY(!child<QRadioButton>(&dialog, "Option1")->isEnabled());
    QVERIFY(child<QRadioButton>(&dialog, "Option2")->isChecked());
    QCOMPARE(Runtime().saveFolder, DefaultSaveFolder());
}

void DialogsTest::saveFolderConfirmCreatesStoresAndRemembers()
{
    // A leading dot makes a hidden folder, which stays as typed.
    const QString typed = m_dir->path() + QStringLiteral("/patents/.ops/2024");
    fSeleFileSavePath dialog;
    child<QComboBox>(&dialog, "Combo1")->setEditText(typed);
    // Command2 confirms. The folder is created, stored in the setting and in Runtime() with a
    // trailing '/', and added to the save list as typed, without the '/'.
    child<QPushButton>(&dialog, "Command2")->click();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(typed).isDir());
    QCOMPARE(Runtime().saveFolder, typed + QLatin1Char('/'));
    QCOMPARE(Runtime().saveFolderCancelled, false);
    QCOMPARE(ReadSetting(Keys::SaveFolder), typed + QLatin1Char('/'));
    QCOMPARE(saveList(), QStringList{typed});

    // Next time the stored folder is proposed and the list offers it.
    fSeleFileSavePath again;
    // The proposed text carries the '/' of the stored setting, while the single list item has
    // none.
    QCOMPARE(child<QComboBox>(&again, "Combo1")->currentText(), typed + QLatin1Char('/'));
    QCOMPARE(child<QComboBox>(&again, "Combo1")->count(), 1);
}

void DialogsTest::saveFolderCancelLeavesEverything()
{
    // A one-item list exists beforehand, so the test can show that cancelling leaves it as it was.
    WriteComboList({QStringLiteral("/a")}, SaveListPath());
    fSeleFileSavePath dialog;
    child<QComboBox>(&dialog, "Combo1")->setEditText(m_dir->path() + QStringLiteral("/never"));
    // Command3 cancels. Runtime() records the cancel, no folder is made, and the SaveFolder key
    // stays unset, as the default argument passed to ReadSetting shows.
    child<QPushButton>(&dialog, "Command3")->click();
    QCOMPARE(Runtime().saveFolderCancelled, true);
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/never")));
    QCOMPARE(saveList(), QStringList{QStringLiteral("/a")});
    QCOMPARE(ReadSetting(Keys::SaveFolder, QStringLiteral("<unset>")), QStringLiteral("<unset>"));
}

void DialogsTest::saveFolderThatCannotBeMadeKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    // '@' becomes the temporary folder. A plain file named "file" is made there first, so
    // "file/sub" cannot become a folder and only the dialog's general error appears.
    QTest::newRow("a file stands where the folder should be")
        << "@/file/sub" << QStringList{QStringLiteral("文件夹设置错误！")};
    // Here the folder helper's own naming error comes first and the dialog's general error
    // follows, in that order.
    QTest::newRow("network path without a server")
        << "///share"
        << QStringList{QStringLiteral("文件夹名称有误！不能创建文件夹！"), QStringLiteral("文件夹设置错误！")};
}

void DialogsTest::saveFolderThatCannotBeMadeKeepsTheDialogOpen()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFile file(m_dir->path() + QStringLiteral("/file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    typed.replace(QLatin1Char('@'), m_dir->path());

    FakePrompter prompts;
    fSeleFileSavePath dialog;
    dialog.show();
    child<QComboBox>(&dialog, "Combo1")->setEditText(typed);
    child<QPushButton>(&dialog, "Command2")->click();
    QCOMPARE(prompts.texts(), messages);
    QVERIFY(dialog.isVisible());
    // A failed confirm writes neither the save list nor the SaveFolder setting.
    QVERIFY(!QFile::exists(SaveListPath()));
    QVERIFY(ReadSetting(Keys::SaveFolder, {}).isEmpty());

    // The user can still cancel.
    child<QPushButton>(&dialog, "Command3")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Runtime().saveFolderCancelled, true);
}

void DialogsTest::saveFolderDuplicatesAndTheHundredLimit()
{
    QStringList hundred;
    // Exactly 100 entries are written, the most a read returns.
    for (int i = 0; i < 100; ++i)
        hundred << m_dir->path() + QStringLiteral("/f%1").arg(i);
    WriteComboList(hundred, SaveListPath());

    QStringList recent = hundred;
    const QString newest = m_dir->path() + QStringLiteral("/newest");
    // ConfirmSaveFolder returns the folder and appends it after the existing 100 lines, so the
    // file holds 101 lines.
    QCOMPARE(ConfirmSaveFolder(newest, recent), newest);
    QCOMPARE(saveList().size(), 101);
    QCOMPARE(ReadComboList(SaveListPath())->size(), 100);    // line 101 is not loaded next time
    QCOMPARE(StoredSaveFolder(), newest + QLatin1Char('/')); // but still proposed

    // Confirming a folder already in the list writes it again. The file keeps both lines, but
    // reading drops the duplicate.
    QStringList twice{newest};
    QVERIFY(ConfirmSaveFolder(newest, twice));
    QCOMPARE(saveList(), (QStringList{newest, newest}));
    QCOMPARE(*ReadComboList(SaveListPath()), QStringList{newest});
}

PATENTDL_TEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
