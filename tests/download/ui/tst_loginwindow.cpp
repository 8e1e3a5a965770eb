/*
 * Exercises the login panel inside the download window that the program's real factory builds. It
 * covers the panel's captions and defaults, opening and hiding over the list view, its layout at
 * several widths, and a full login whose session cookie lets queued downloads finish as files.
 * initTestCase registers the factory once, and init gives each test fresh settings, a prompter, a
 * temporary folder and a fixture server. window() fetches the form through MainWindows and
 * shortens the panel's waits, and cleanup deletes the form. Rows are appended straight to the
 * window's list by addRow.
 */
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/runtimesettings.h"
#include "browser/browserpane.h"
#include "browser/webengine/browserclient.h"
#include "shell/programservices.h"
#include "support/webenginetestmain.h"
#include "download/downloadlist.h"
#include "download/ui/downloadview.h"
#include "download/ui/downloadwindow.h"
#include "download/loginpanel.h"
#include "download/ui/loginpanelview.h"
#include "download/scheduler.h"
#include "net/downloadclient.h"
#include "support/fakeprompter.h"
#include "support/fixtureserver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
// A PDF header plus 300 filler bytes, the body the saved files are compared with.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(300, 'p');

// Finds a descendant by object name; findChild returns null when no child of that name and type
// exists, so the tests depend on the form's object names.
template <typename T> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

FixtureServer::Reply page(const QByteArray &html)
{
    return FixtureServer::ok(html, "text/html");
}
}

// The login panel in the download window: its controls, opening and hiding,
// and a login that makes the downloads of the site arrive as files.
class LoginWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls();
    void openAndHide();
    void panelIsOpaqueAndItsControlsKeepApart_data();
    void panelIsOpaqueAndItsControlsKeepApart();
    void afterALoginTheDownloadsArriveAsFiles_data();
    void afterALoginTheDownloadsArriveAsFiles();

private:
    fFileDownload *window();
    int addRow(const QString &url, const QString &name);

    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FixtureServer> m_site;
    fFileDownload *m_window = nullptr;
};

void LoginWindowTest::initTestCase()
{
    // The program's own services: the downloads send the browser profile's cookies.
    MainWindows::instance().setFactory(FormNames::Download,
                                       [] { return ProgramServices::program().newDownloadWindow(); });
}

void LoginWindowTest::init()
{
    // Fresh settings plus a default-constructed Runtime() keep values a test sets, such as
    // downloadMode or maxFileSizeMB, from reaching the next test.
    UseFreshSettings();
    Runtime() = RuntimeSettings();
    m_prompter = std::make_unique<FakePrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_site = std::make_unique<FixtureServer>();
}

void LoginWindowTest::cleanup()
{
    // The form is deleted after each test; m_window is cleared because it pointed at that form.
    delete LoadedForm(FormNames::Download);
    m_window = nullptr;
    m_site.reset();
    m_dir.reset();
    m_prompter.reset();
}

fFileDownload *LoginWindowTest::window()
{
    m_window = qobject_cast<fFileDownload *>(MainWindows::instance().window(FormNames::Download));
    // The waits are set again on every call, on whatever form MainWindows returns.
    m_window->loginPanel().setWaits(LoginPanel::LoadWaitMs, 0);
    return m_window;
}

// Unlike the browser test, the row keeps its default state and is appended to the window's own
// list, so the window's view and scheduler see it.
int LoginWindowTest::addRow(const QString &url, const QString &name)
{
    DownloadItem item;
    item.name = name;
    item.type = QStringLiteral("pdf");
    item.folder = m_dir->path() + QLatin1Char('/');
    item.key = url;
    m_window->downloadList().append(item);
    return m_window->downloadList().count() - 1;
}

void LoginWindowTest::controls()
{
    fFileDownload *w = window();
    QVERIFY(!w->loginPanelShown());
    QVERIFY(!w->loginPane()); // no browser until the panel is opened
    QVERIFY(child<QPushButton>(w, "Command1")->isEnabled());
    QCOMPARE(child<QPushButton>(w, "Command1")->text(), QStringLiteral("网页登录"));
    // Pairs each control's object name with its expected caption; reading the generic "text"
    // property lets labels, buttons, check boxes and radio buttons be compared the same way.
    const QList<QPair<const char *, QString>> captions{
        {"Label6", "网址："},      {"Command2", "浏览"},  {"Check1", "自动刷新(每分钟)"}, {"Command3", "关闭(隐藏)"},
        {"Option4", "帐号登录："}, {"Label10", "密码："}, {"Option5", "IP登录"},          {"Label11", "自动登录条件："},
        {"Command5", "测试登录"},  {"Check2", "自动登录"}};
    for (const auto &[name, caption] : captions) {
        auto *control = child<QWidget>(w, name);
        // Reports the missing name and stops before the null control is used.
        QVERIFY2(control, name);
        QCOMPARE(control->property("text").toString(), caption);
    }
    // The account login option is the default choice, and the combo offers exactly one condition.
    QVERIFY(child<QRadioButton>(w, "Option4")->isChecked());
    auto *combo = child<QComboBox>(w, "Combo3");
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("下载到网页文件(htm/html/asp)文件"));
    QCOMPARE(child<QLineEdit>(w, "Text3")->echoMode(), QLineEdit::Password);

    // Ticking "自动登录" without an address: the message, and the box is unticked.
    auto *check2 = child<QCheckBox>(w, "Check2");
    check2->click();
    QCOMPARE(m_prompter->calls(), (QList<FakePrompter::Call>{{"error", LoginPanel::NoAddressText}}));
    QVERIFY(!check2->isChecked());
}

void LoginWindowTest::panelIsOpaqueAndItsControlsKeepApart_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1024") << 1024;
    QTest::newRow("1280") << 1280;
    QTest::newRow("1600") << 1600;
}

void LoginWindowTest::panelIsOpaqueAndItsControlsKeepApart()
{
    QFETCH(int, width);
    fFileDownload *w = window();
    w->show();
    // Clears any maximized state so the resize takes effect; the width is then polled because the
    // window system may apply it later.
    w->setWindowState(Qt::WindowNoState);
    w->resize(width, 700);
    QTRY_COMPARE(w->width(), width);
    // A row gives the list something that would show through if the panel did not paint its whole
    // area.
    addRow(QStringLiteral("http://127.0.0.1:9/behind.pdf"), QStringLiteral("behind the panel"));
    child<QPushButton>(w, "Command1")->click();
    auto *panel = child<QFrame>(w, "PicWebBK");
    QTRY_VERIFY(panel->isVisible());
    // The panel lies exactly over the list view.
    QCOMPARE(panel->geometry(), w->view()->geometry());

    // The list behind does not show through: the panel paints its whole area.
    const QImage shot = w->grab(QRect(panel->mapTo(w, QPoint(0, 0)), panel->size())).toImage();
    const QImage clean = panel->grab().toImage().convertToFormat(shot.format());
    QCOMPARE(shot.convertToFormat(clean.format()), clean);

    // Every control is whole, inside the panel and clear of the others.
    QList<QWidget *> controls;
    for (const char *name : {"Label6", "Text1", "Command2", "Check1", "Command3", "Option4", "Text2", "Label10",
                             "Text3", "Option5", "Label11", "Combo3", "Command5", "Check2"})
        controls.append(child<QWidget>(w, name));
    // Maps a control's rectangle into the panel's coordinates, so controls nested in other widgets
    // are compared on one footing.
    auto place = [panel](QWidget *c) { return QRect(c->mapTo(panel, QPoint(0, 0)), c->size()); };
    // For each of the 14 controls: inside the panel, not narrower than its minimum size hint, and
    // intersecting no other control, checked pair by pair.
    for (QWidget *c : controls) {
        QVERIFY2(panel->rect().contains(place(c)), qPrintable(c->objectName()));
        QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName()));
        for (QWidget *other : controls)
            QVERIFY2(c == other || !place(c).intersects(place(other)),
                     qPrintable(c->objectName() + QStringLiteral(" overlaps ") + other->objectName()));
    }
}

void LoginWindowTest::openAndHide()
{
    m_site->setReply("/row.pdf", page("<html><head><title>Row page</title></head><body>row</body></html>"));
    fFileDownload *w = window();
    w->show();
    // The key joins two addresses with '|'; the hit on "/row.pdf" shows the panel opens the first
    // one.
    const int row = addRow(m_site->url("/row.pdf") + QStringLiteral("|http://127.0.0.1:9/mirror"),
                           QStringLiteral("row"));
    // Selecting the row is what gives the panel its address when it opens.
    w->view()->setCurrentIndex(w->downloadList().index(row, 0));

    child<QPushButton>(w, "Command1")->click();
    QVERIFY(w->loginPanelShown());
    QVERIFY(w->loginPane());
    QCOMPARE(child<QFrame>(w, "PicWebBK")->geometry(), w->view()->geometry());
    // The row's first address, and its title in status panel 3.
    QTRY_COMPARE_WITH_TIMEOUT(m_site->hits("/row.pdf"), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(w->statusPanelText(3), QStringLiteral("Row page"), 10000);

    child<QPushButton>(w, "Command3")->click();
    QVERIFY(!w->loginPanelShown());
    // Hiding without the refresh ticked sends the pane to about:blank.
    QTRY_COMPARE_WITH_TIMEOUT(w->loginPane()->address(), QStringLiteral("about:blank"), 10000);

    // With the refresh ticked the page stays while hidden.
    child<QPushButton>(w, "Command1")->click();
    // Opening again loads the row's page a second time.
    QTRY_COMPARE_WITH_TIMEOUT(m_site->hits("/row.pdf"), 2, 10000);
    // Waiting until the pane is idle means the busy check after hiding sees only what hiding
    // started.
    QTRY_VERIFY_WITH_TIMEOUT(!w->loginPane()->busy(), 10000);
    child<QCheckBox>(w, "Check1")->click();
    QVERIFY(w->loginPanel().autoRefresh());
    child<QPushButton>(w, "Command3")->click();
    QVERIFY(w->loginPanel().autoRefresh());
    QVERIFY(!w->loginPane()->busy()); // no navigation started
    QCOMPARE(w->loginPane()->address(), m_site->url("/row.pdf"));
}

void LoginWindowTest::afterALoginTheDownloadsArriveAsFiles_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("single-connection engine") << 1;
    QTest::newRow("parallel engine") << 2;
}

void LoginWindowTest::afterALoginTheDownloadsArriveAsFiles()
{
    QFETCH(int, mode);
    // The cookie differs per data row, "sid=m1" for mode 1 and "sid=m2" for mode 2, so each row's
    // downloads succeed only with the cookie that row's own login set.
    const QByteArray session = "sid=m" + QByteArray::number(mode);
    m_site->setReply("/login",
                     page("<html><body><form action='/dologin' method='get'>"
                          "<input name='userid'><input name='passwd' type='password'>"
                          "<input type='submit' value='OK'></form></body></html>"));
    // The reply is built by a lambda called in place, so the Set-Cookie value can use this data
    // row's session.
    m_site->setReply("/dologin?userid=bob&passwd=pw" + QByteArray::number(mode), [&] {
        FixtureServer::Reply reply = page("<html><body>welcome</body></html>");
        reply.headers.append(qMakePair(QByteArray("Set-Cookie"), session + "; Path=/"));
        return reply;
    }());
    FixtureServer::Reply loginPage = page("<html><body>please log in</body></html>");
    loginPage.statusLine = "HTTP/1.1 403 Forbidden";
    for (const QByteArray &path : {QByteArray("/EP1.pdf"), QByteArray("/EP2.pdf")}) {
        // Each file path carries "?m" and the mode, and is answered with 403 unless the request
        // has this row's session cookie.
        m_site->setReply(path + "?m" + QByteArray::number(mode), loginPage);
        m_site->setReplyWithCookie(path + "?m" + QByteArray::number(mode), session,
                                   FixtureServer::ok(PdfBody, "application/pdf"));
    }
    // Set in the shared runtime before the window is fetched; downloadMode picks the engine under
    // test.
    Runtime().maxFileSizeMB = 10;
    Runtime().downloadMode = qint16(mode);

    fFileDownload *w = window();
    w->show();
    // A short tick makes the scheduler dispatch the queued rows quickly.
    w->scheduler().setTickInterval(20);
    child<QPushButton>(w, "Command1")->click();
    child<QLineEdit>(w, "Text1")->setText(m_site->url("/login"));
    child<QLineEdit>(w, "Text2")->setText(QStringLiteral("bob"));
    child<QLineEdit>(w, "Text3")->setText(QStringLiteral("pw") + QString::number(mode));
    child<QPushButton>(w, "Command5")->click(); // returns when the run has ended
    QVERIFY(m_prompter->calls().isEmpty());
    QCOMPARE(m_site->hits("/dologin?userid=bob&passwd=pw" + QByteArray::number(mode)), 1);
    QVERIFY(child<QPushButton>(w, "Command5")->isEnabled());
    // The browser hands the session cookie over on its own schedule.
    const QUrl file = m_site->url("/EP1.pdf");
    const auto hasSession = [&] {
        for (const QNetworkCookie &cookie : BrowserDownloadClient()->cookieJar()->cookiesForUrl(file)) {
            // The cookie is rebuilt as name=value, for example "sid" and "m2" give "sid=m2", and
            // compared with the session string.
            if (cookie.name() + '=' + cookie.value() == session)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(hasSession(), 5000);

    const int first = addRow(m_site->url("/EP1.pdf?m" + QByteArray::number(mode)), QStringLiteral("EP1"));
    const int second = addRow(m_site->url("/EP2.pdf?m" + QByteArray::number(mode)), QStringLiteral("EP2"));
    child<QPushButton>(w, "Command4")->click();
    // The run counts as over once the scheduler's dispatcher has stopped; both rows must then be
    // Done with the full body on disk.
    QTRY_VERIFY_WITH_TIMEOUT(!w->scheduler().dispatcherOn(), 10000);
    for (int row : {first, second}) {
        const DownloadItem &item = w->downloadList().at(row);
        QCOMPARE(item.state, DownloadState::Done);
        QFile file(TargetPath(item));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), PdfBody);
    }
}

PATENTDL_WEBENGINE_TEST_MAIN(LoginWindowTest)
#include "tst_loginwindow.moc"
