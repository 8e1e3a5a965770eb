/*
 * Checks the newer-version notice in three ways: the text NewerVersionNotice gives for a published
 * version string against a build's three numbers, how update addresses are joined from a base and
 * a program name, and the launcher end to end against a local fixture server. Every test starts
 * from fresh settings and default runtime settings. Http pages are routed to a recorder instead of
 * a browser, so the test can check whether the launcher opened the product page. The launcher
 * tests wait until Command1 is enabled and the fetcher reports DownOK before they look at Label2.
 */
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "net/xmlhttp.h"
#include "shell/launcher.h"
#include "shell/versionnotice.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

// Stands in for the desktop's browser: records the pages it was asked to open.
class PageRecorder final : public QObject
{
    Q_OBJECT
public:
    // Every address handed to open, in call order; init empties it before each test.
    QList<QUrl> opened;
public slots:
    // Named by string in setUrlHandler, so it must stay a slot taking a const QUrl reference.
    void open(const QUrl &url) { opened.append(url); }
};

class VersionNoticeTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void notice_data();
    void notice();
    void addresses();
    void launcherShowsANewerVersion_data();
    void launcherShowsANewerVersion();
    void launcherWithoutUpdateSiteAsksNothing();

private:
    // Lives as long as the test object, so the handler installed in init points at a live object
    // for the whole test.
    PageRecorder m_browser;
};

void VersionNoticeTest::init()
{
    // Resetting both stores keeps state from one test, such as the update address written in
    // launcherShowsANewerVersion, from reaching the next.
    UseFreshSettings();
    Runtime() = RuntimeSettings();
    m_browser.opened.clear();
    // Only the http scheme is redirected; the launcher test expects the product page, built from
    // the fixture server's address, to arrive here.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");
}

void VersionNoticeTest::cleanup()
{
    // Removed after each test so no later code calls into the recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void VersionNoticeTest::notice_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("notice");
    // A default QString is the expected result whenever no notice should appear.
    const QString none;
    QTest::newRow("same version") << "1.0.12"
                                  << "1.0.12" << none;
    QTest::newRow("older revision") << "1.0.12"
                                    << "1.0.9" << none;
    QTest::newRow("newer minor") << "1.0.12"
                                 << "1.1.0"
                                 << "有最新版本：V1.1.0可以下载升级.";
    // Surrounding spaces and a trailing CRLF are trimmed before checking, and the notice shows the
    // trimmed text.
    QTest::newRow("spaces around are removed") << "1.0.12"
                                               << "   2.0.0  "
                                               << "有最新版本：V2.0.0可以下载升级.";
    QTest::newRow("a line break after it is removed too") << "1.0.12"
                                                          << "2.0.0\r\n"
                                                          << "有最新版本：V2.0.0可以下载升级.";
    // These rows expect no notice for anything but three dot-separated runs of digits: two or four
    // parts, a leading letter or sign, an inner space, an empty part or an empty string.
    QTest::newRow("two parts") << "1.0.12"
                               << "2.0" << none;
    QTest::newRow("four parts") << "1.0.12"
                                << "2.0.0.1" << none;
    QTest::newRow("letter v before it") << "1.0.12"
                                        << "v2.0.0" << none;
    QTest::newRow("space inside") << "1.0.12"
                                  << "2. 0.0" << none;
    QTest::newRow("sign") << "1.0.12"
                          << "+2.0.0" << none;
    QTest::newRow("empty part") << "1.0.12"
                                << "2..0" << none;
    QTest::newRow("empty") << "1.0.12"
                           << "" << none;
    // Length limit: 20 characters after trimming is accepted, even though the value equals 2.0.0,
    // while 21 gives nothing.
    QTest::newRow("20 characters") << "1.0.12"
                                   << "0000000000000002.0.0"
                                   << "有最新版本：V0000000000000002.0.0可以下载升级.";
    QTest::newRow("21 characters") << "1.0.12"
                                   << "00000000000000002.0.0" << none;
    // These rows pin down the comparison's numeric behaviour: a large minor number can outweigh a
    // larger major, and 2.0.1 compares equal to 2.0.0 while 2.0.2 counts as newer.
    QTest::newRow("weights overlap: 1.10000.0 beats 2.0.0") << "2.0.0"
                                                            << "1.10000.0"
                                                            << "有最新版本：V1.10000.0可以下载升级.";
    QTest::newRow("single precision: 2.0.1 equals 2.0.0") << "2.0.0"
                                                          << "2.0.1" << none;
    QTest::newRow("single precision: 2.0.2 is newer") << "2.0.0"
                                                      << "2.0.2"
                                                      << "有最新版本：V2.0.2可以下载升级.";
}

void VersionNoticeTest::notice()
{
    QFETCH(QString, build);
    QFETCH(QString, published);
    QFETCH(QString, notice);
    // build must have at least three dot-separated parts, or parts[2] is out of range; each part
    // goes through toInt, so a non-number would pass 0.
    const QStringList parts = build.split(QLatin1Char('.'));
    QCOMPARE(NewerVersionNotice(published, parts[0].toInt(), parts[1].toInt(), parts[2].toInt()), notice);
}

void VersionNoticeTest::addresses()
{
    const QString base = QStringLiteral("https://updates.example/soft/");
    QCOMPARE(VersionFileAddress(base, QStringLiteral("patentdl")),
             QStringLiteral("https://updates.example/soft/patentdl/newver.txt"));
    QCOMPARE(ProductPageAddress(base, QStringLiteral("patentdl")),
             QStringLiteral("https://updates.example/soft/patentdl/"));
    // Without a trailing slash on the base, one is still inserted before the program name.
    QCOMPARE(VersionFileAddress(QStringLiteral("https://updates.example"), QStringLiteral("patentdl")),
             QStringLiteral("https://updates.example/patentdl/newver.txt"));
}

void VersionNoticeTest::launcherShowsANewerVersion_data()
{
    QTest::addColumn<QByteArray>("published");
    QTest::addColumn<QString>("notice"); // empty: none
    QTest::newRow("newer") << QByteArray("9.0.0\r\n") << "有最新版本：V9.0.0可以下载升级.";
    QTest::newRow("equal") << QByteArray("1.0.0") << "";
    QTest::newRow("older") << QByteArray("0.9.9") << "";
    QTest::newRow("not a version") << QByteArray("<html>9.0.0</html>") << "";
}

void VersionNoticeTest::launcherShowsANewerVersion()
{
    QFETCH(QByteArray, published);
    QFETCH(QString, notice);
    FixtureServer server;
    const QByteArray program = ProgramBaseName().toUtf8();
    // The test expects the launcher to ask for exactly this path under the base address; any other
    // path gets no such body.
    server.setReply("/updates/" + program + "/newver.txt", FixtureServer::ok(published, "text/plain"));
    WriteSetting(Keys::UpdateBaseAddress, server.url("/updates/"));

    fCover launcher;
    launcher.load();
    auto *fetcher = launcher.findChild<uXMLHTTP *>(QStringLiteral("uXMLHTTP2"));
    QVERIFY(fetcher);
    // Waiting first for Command1 and then for DownOK ensures the answer was handled; checking the
    // label earlier could find it hidden only because no answer had arrived yet.
    QTRY_VERIFY(launcher.findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
    QTRY_VERIFY(fetcher->DownOK()); // the answer has been handled
    auto *label = launcher.findChild<QLabel *>(QStringLiteral("Label2"));
    // The label is shown exactly when a notice is expected, so the HTML body with a version inside
    // markup must leave it hidden.
    QCOMPARE(label->isVisible(), !notice.isEmpty());
    if (notice.isEmpty()) {
        QVERIFY(m_browser.opened.isEmpty());
        return;
    }
    QCOMPARE(label->text(), notice);
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    // A newer version also opens the product page folder, exactly once, through the recorder.
    QCOMPARE(m_browser.opened, QList<QUrl>{QUrl(server.url("/updates/" + program + "/"))});
}

void VersionNoticeTest::launcherWithoutUpdateSiteAsksNothing()
{
    // No UpdateBaseAddress is written, so with init's fresh settings the launcher has no site to
    // ask.
    fCover launcher;
    launcher.load();
    QTRY_VERIFY(launcher.findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
    auto *fetcher = launcher.findChild<uXMLHTTP *>(QStringLiteral("uXMLHTTP2"));
    // ReadyState 0 and no polling show that no request was ever started, not merely one that
    // failed.
    QCOMPARE(fetcher->ReadyState(), 0);
    QVERIFY(!fetcher->isPolling());
    QVERIFY(launcher.findChild<QLabel *>(QStringLiteral("Label2"))->isHidden());
}

PATENTDL_TEST_MAIN(VersionNoticeTest)
#include "tst_versionnotice.moc"
