/*
 * Drives fCover through load(), its three buttons and its startup timer, and checks how it works
 * with MainWindows and the form registry. init gives each test fresh settings, a default
 * RuntimeSettings and a new fCover. cleanup deletes any search, download or merge window still
 * loaded before deleting fCover. The helper child looks up the launcher's widgets by object name,
 * so the tests depend on names such as "Command1" and "Timer1".
 */
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "shell/launcher.h"
#include "support/testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

class LauncherTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadShowsTitleVersionAndReadsTheSizeLimit();
    void buttonsEnableAfterTheStartupTick();
    void closeBoxDoesNotEndTheProgram();
    void entryButtonsHideTheLauncherAndOpenTheirWindow_data();
    void entryButtonsHideTheLauncherAndOpenTheirWindow();
    void launcherReturnsOnlyWhenNoOtherMainWindowIsLoaded();
    void exitRunsTheExitSteps();
    void formNamesCompareWithoutCase();

private:
    // Finds a widget of the launcher by its object name; findChild gives null when no widget of
    // type T has that name.
    template <typename T> T *child(const char *name) { return m_launcher->findChild<T *>(QLatin1String(name)); }
    void closeAllMainWindows();
    fCover *m_launcher = nullptr;
};

void LauncherTest::init()
{
    UseFreshSettings();
    // Resets the runtime settings so that a size limit read by an earlier test does not carry into
    // this one.
    Runtime() = RuntimeSettings();
    m_launcher = new fCover;
}

void LauncherTest::cleanup()
{
    // Deletes the main windows first: a window left loaded keeps the launcher from coming back in
    // a later test, as launcherReturnsOnlyWhenNoOtherMainWindowIsLoaded shows.
    closeAllMainWindows();
    delete m_launcher;
    m_launcher = nullptr;
}

void LauncherTest::closeAllMainWindows()
{
    for (const QString &name : {FormNames::Search, FormNames::Download, FormNames::Merge})
        delete LoadedForm(name);
}

void LauncherTest::loadShowsTitleVersionAndReadsTheSizeLimit()
{
    // The limit is stored as text before load, which reads it into Runtime().maxFileSizeMB as 7.5.
    WriteSetting(Keys::MaxFileSize, QStringLiteral("7.5"));
    // Before load the labels show their loading text and a version label with no number yet.
    QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("正在加载组件，请稍候..."));
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("版本："));
    m_launcher->load();
    QCOMPARE(m_launcher->windowTitle(), QStringLiteral("Vornix欧洲专利检索批量下载管理器"));
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("版本:1.0.0"));
    QVERIFY(child<QLabel>("Label3")->isHidden());
    QVERIFY(child<QLabel>("Label2")->isHidden());
    QCOMPARE(Runtime().maxFileSizeMB, 7.5);
    QVERIFY(m_launcher->isVisible());
    // The launcher offers neither a close box nor minimise and maximise buttons.
    QVERIFY(!(m_launcher->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(m_launcher->windowFlags() & Qt::WindowMinMaxButtonsHint));
}

void LauncherTest::buttonsEnableAfterTheStartupTick()
{
    m_launcher->load();
    auto *search = child<QPushButton>("Command1");
    auto *merge = child<QPushButton>("Command2");
    QCOMPARE(search->text(), QStringLiteral("检索和下载"));
    QCOMPARE(merge->text(), QStringLiteral("PDF文件合并"));
    QCOMPARE(child<QPushButton>("Command3")->text(), QStringLiteral("退出软件"));
    // Right after load the two entry buttons are disabled and the exit button is not; Timer1, at
    // 100 ms, enables them and then stops, which the 2000 ms wait allows for.
    QVERIFY(!search->isEnabled());
    QVERIFY(!merge->isEnabled());
    QVERIFY(child<QPushButton>("Command3")->isEnabled());
    QCOMPARE(child<QTimer>("Timer1")->interval(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(search->isEnabled() && merge->isEnabled(), 2000);
    QVERIFY(!child<QTimer>("Timer1")->isActive());
}

void LauncherTest::closeBoxDoesNotEndTheProgram()
{
    m_launcher->load();
    // close() returns false when the close is refused, and the launcher stays on screen.
    QVERIFY(!m_launcher->close());
    QVERIFY(m_launcher->isVisible());
}

void LauncherTest::entryButtonsHideTheLauncherAndOpenTheirWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("form");
    // Each row gives the button's object name and the form that button opens.
    QTest::newRow("检索和下载") << "Command1" << FormNames::Search;
    QTest::newRow("PDF文件合并") << "Command2" << FormNames::Merge;
}

void LauncherTest::entryButtonsHideTheLauncherAndOpenTheirWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, form);
    m_launcher->load();
    auto *command = child<QPushButton>(button.toLatin1().constData());
    // Waits for the startup tick, since click() on a disabled button does nothing.
    QTRY_VERIFY(command->isEnabled());
    command->click();
    QVERIFY(!m_launcher->isVisible());
    QVERIFY(FormIsLoaded(form));
    QVERIFY(LoadedForm(form)->isVisible());

    // Closing the opened window brings the launcher back, as no other main window is loaded.
    LoadedForm(form)->close();
    QVERIFY(m_launcher->isVisible());
}

void LauncherTest::launcherReturnsOnlyWhenNoOtherMainWindowIsLoaded()
{
    m_launcher->load();
    m_launcher->hide();
    MainWindows &windows = MainWindows::instance();
    QWidget *search = windows.show(FormNames::Search);
    QWidget *download = windows.window(FormNames::Download); // loaded, never shown
    QVERIFY(!download->isVisible());
    QCOMPARE(windows.window(FormNames::Search), search); // exists once

    search->close();
    QVERIFY2(!m_launcher->isVisible(), "a hidden but loaded download window keeps the launcher away");
    // Closing the search window only schedules its deletion; delivering the deferred deletes is
    // what removes it from the loaded forms.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FormIsLoaded(FormNames::Search));

    // Once the last loaded window closes, the launcher shows again.
    download->close();
    QVERIFY(m_launcher->isVisible());
}

void LauncherTest::exitRunsTheExitSteps()
{
    m_launcher->load();
    int ran = 0;
    // An exit step added to MainWindows runs once when Command3 is clicked, and the launcher
    // hides.
    MainWindows::instance().addExitStep([&ran] { ++ran; });
    child<QPushButton>("Command3")->click();
    QCOMPARE(ran, 1);
    QVERIFY(!m_launcher->isVisible());
}

void LauncherTest::formNamesCompareWithoutCase()
{
    // window() loads the download form; its name then matches whatever the case of each letter,
    // while a name with extra characters does not.
    QWidget *download = MainWindows::instance().window(FormNames::Download);
    QVERIFY(FormIsLoaded(QStringLiteral("ffileDownLoad")));
    QVERIFY(FormIsLoaded(QStringLiteral("FfileDownLoad")));
    QVERIFY(!FormIsLoaded(QStringLiteral("fFileDownload2")));
    delete download;
    QVERIFY(!FormIsLoaded(QStringLiteral("fFileDownload")));
}

PATENTDL_TEST_MAIN(LauncherTest)
#include "tst_launcher.moc"
