/*
 * Tests LoginPanel against a FakePane that serves scripted pages from a map of address to page.
 * The pane records navigations, filled inputs, clicked inputs and elements, and refreshes, while a
 * FakePrompter's recorded calls show which messages the panel raised. formPage builds a page whose
 * snapshot lists the form's inputs; inputTargets and elementTargets say where clicking an input
 * index or a named element navigates. init gives each slot a fresh prompter, pane and panel, and
 * the panel's first navigation after setPane is about:blank, which later checks count on.
 * loginToSite(true) reports problems through the prompter, while loginToSite(false) stays silent.
 */
#include "support/fakepane.h"
#include "download/downloadend.h"
#include "download/downloadcontext.h"
#include "download/loginpanel.h"
#include "support/fakeprompter.h"
#include "support/manualclock.h"
#include "support/testmain.h"

#include <QSignalSpy>

Q_DECLARE_METATYPE(DownloadEnd)

namespace {
const QString LoginPage = QStringLiteral("http://site.test/login");
const QString Welcome = QStringLiteral("http://site.test/welcome");
const QString Blank = QStringLiteral("about:blank");

// Builds a snapshot input from a name and a type, which defaults to text.
DocumentSnapshot::Input input(const QString &name, const QString &type = QStringLiteral("text"))
{
    return {name, type};
}

FakePane::Page formPage(const QList<DocumentSnapshot::Input> &inputs)
{
    // The HTML only gives the pane a form; the fields the panel works on come from
    // snapshot.inputs.
    FakePane::Page page = FakePane::page(QStringLiteral("<html><body><form></form></body></html>"), 0);
    page.snapshot.inputs = inputs;
    return page;
}
}

// The login panel's logic on a scripted pane: LoginToSite with and without
// messages, the automatic login, refresh and hiding.
class LoginPanelTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loginFillsAndSubmitsTrimmed();
    void submitBeforeTheFieldsIsNotClicked();
    void ipLoginClicksSubmitIp();
    void missingSettings_data();
    void missingSettings();
    void tickingAutoLogin_data();
    void tickingAutoLogin();
    void twoQuickClicksMakeOneLogin();
    void refreshTickAndHiding();
    void openGoesToTheSelectedRow_data();
    void openGoesToTheSelectedRow();
    void paneEvents();
    void automaticLoginAfterADownload();

private:
    void setUpLogin(const QString &account, const QString &password);

    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<FakePane> m_pane;
    std::unique_ptr<LoginPanel> m_panel;
};

void LoginPanelTest::init()
{
    m_prompter = std::make_unique<FakePrompter>();
    m_pane = std::make_unique<FakePane>();
    m_panel = std::make_unique<LoginPanel>();
    m_panel->setWaits(2000, 0);
    m_panel->setPane(m_pane.get());
}

void LoginPanelTest::cleanup()
{
    m_panel.reset();
    m_pane.reset();
    m_prompter.reset();
}

void LoginPanelTest::setUpLogin(const QString &account, const QString &password)
{
    // The address is padded with spaces, so every login through this helper also checks that the
    // panel trims it before navigating.
    m_panel->setAddress(QStringLiteral("  ") + LoginPage + QStringLiteral(" "));
    m_panel->setAccount(account);
    m_panel->setPassword(password);
}

void LoginPanelTest::loginFillsAndSubmitsTrimmed()
{
    FakePane::Page login = formPage({input("username"), input("password", "password"), input("login", "submit")});
    // Clicking input 2, the submit, navigates to Welcome.
    login.inputTargets.insert(2, Welcome);
    m_pane->pages.insert(LoginPage, login);
    setUpLogin(QStringLiteral("  alice "), QStringLiteral(" s3cret\t"));
    QSignalSpy enabled(m_panel.get(), &LoginPanel::loginEnabledChanged);

    // Returns only when the whole run has finished: it loads the login page, fills the text and
    // password fields, then clicks the submit that follows them.
    m_panel->loginToSite(true);

    QVERIFY(m_prompter->calls().isEmpty());
    // about:blank from setPane, then the login page, then the page the submit leads to.
    QCOMPARE(m_pane->navigations, (QStringList{Blank, LoginPage, Welcome}));
    QCOMPARE(m_pane->filled.size(), 1);
    // A single fill call holds both values, each with index, name and trimmed text; the spaces and
    // the tab are gone.
    QCOMPARE(m_pane->filled.first(), (QList<InputValue>{{0, "username", "alice"}, {1, "password", "s3cret"}}));
    QCOMPARE(m_pane->clickedInputs, QList<int>{2});
    // The submit's page was waited for.
    QVERIFY(!m_pane->busy());
    QVERIFY(!m_panel->pageLoading());
    // loginEnabled goes false for the run and back to true at its end, which makes two changes.
    QCOMPARE(enabled.size(), 2);
    QVERIFY(m_panel->loginEnabled());
    QVERIFY(m_panel->browseEnabled());
}

void LoginPanelTest::submitBeforeTheFieldsIsNotClicked()
{
    // The submit sits at index 0, before the account fields. The panel still fills both fields but
    // does not click it, so Welcome is never loaded.
    FakePane::Page login = formPage({input("go", "submit"), input("user"), input("pass", "password")});
    login.inputTargets.insert(0, Welcome);
    m_pane->pages.insert(LoginPage, login);
    setUpLogin(QStringLiteral("alice"), QStringLiteral("pw"));
    m_panel->loginToSite(true);
    QCOMPARE(m_pane->filled.size(), 1);
    QCOMPARE(m_pane->filled.first().size(), 2);
    QVERIFY(m_pane->clickedInputs.isEmpty());
    QVERIFY(!m_pane->navigations.contains(Welcome));
    QVERIFY(m_panel->loginEnabled());
}

void LoginPanelTest::ipLoginClicksSubmitIp()
{
    FakePane::Page login = formPage({input("user"), input("pass", "password"), input("go", "submit")});
    // Without account login the panel clicks the element named submitip instead of filling and
    // submitting the form.
    login.elementTargets.insert(QStringLiteral("submitip"), Welcome);
    m_pane->pages.insert(LoginPage, login);
    m_panel->setAddress(LoginPage);
    m_panel->setAccountLogin(false);
    m_panel->loginToSite(true);
    QVERIFY(m_prompter->calls().isEmpty());
    QCOMPARE(m_pane->clickedElements, QStringList{"submitip"});
    QVERIFY(m_pane->filled.isEmpty()); // the account fields are left alone
    QCOMPARE(m_pane->navigations.last(), Welcome);

    // A page without the element: nothing clicked, the run still ends.
    m_pane->pages.insert(LoginPage, formPage({}));
    m_panel->loginToSite(true);
    // Still only one click in total.
    QCOMPARE(m_pane->clickedElements.size(), 1);
    QVERIFY(m_panel->loginEnabled());
}

void LoginPanelTest::missingSettings_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accountLogin");
    QTest::addColumn<QString>("message");

    // A whitespace-only address counts as no address and is reported even though the account and
    // password are given.
    QTest::newRow("no address") << "  "
                                << "alice"
                                << "pw" << true << LoginPanel::NoAddressText;
    QTest::newRow("no address, IP login") << ""
                                          << ""
                                          << "" << false << LoginPanel::NoAddressText;
    // A blank account and a blank password get the same message.
    QTest::newRow("blank account") << LoginPage << " "
                                   << "pw" << true << LoginPanel::NoAccountText;
    QTest::newRow("blank password") << LoginPage << "alice"
                                    << "\t" << true << LoginPanel::NoAccountText;
}

void LoginPanelTest::missingSettings()
{
    QFETCH(QString, address);
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(bool, accountLogin);
    QFETCH(QString, message);
    // The address and IP login are set first so that ticking auto login is accepted. The row's
    // settings are applied only afterwards, which leaves them invalid under a box that is already
    // ticked.
    m_panel->setAccountLogin(false);
    m_panel->setAddress(LoginPage);
    QVERIFY(m_panel->setAutoLogin(true));
    m_panel->setAddress(address);
    m_panel->setAccount(account);
    m_panel->setPassword(password);
    m_panel->setAccountLogin(accountLogin);
    QSignalSpy ticks(m_panel.get(), &LoginPanel::autoLoginChanged);

    // Without messages the box is only unticked.
    m_panel->loginToSite(false);
    QVERIFY(m_prompter->calls().isEmpty());
    QVERIFY(!m_panel->autoLogin());
    QCOMPARE(ticks.size(), 1);
    QCOMPARE(ticks.first().first().toBool(), false);

    // With messages, the same check shows one error and loads nothing.
    m_panel->loginToSite(true);
    QCOMPARE(m_prompter->calls(), (QList<FakePrompter::Call>{{"error", message}}));
    QCOMPARE(m_pane->navigations, QStringList{Blank}); // nothing was loaded
    QVERIFY(m_panel->loginEnabled());
}

void LoginPanelTest::tickingAutoLogin_data()
{
    QTest::addColumn<bool>("accountLogin");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: accepted

    // Ticking checks the settings at once: an empty password is refused with the message and the
    // box stays unticked.
    QTest::newRow("account login, empty password") << true << "alice"
                                                   << "" << LoginPanel::NoAccountText;
    QTest::newRow("account login, both given") << true << "alice"
                                               << "pw" << QString();
    // IP login needs neither account nor password.
    QTest::newRow("IP login, empty account and password") << false << ""
                                                          << "" << QString();
}

void LoginPanelTest::tickingAutoLogin()
{
    QFETCH(bool, accountLogin);
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, message);
    m_panel->setAddress(LoginPage);
    m_panel->setAccount(account);
    m_panel->setPassword(password);
    m_panel->setAccountLogin(accountLogin);
    const bool ticked = m_panel->setAutoLogin(true);
    QCOMPARE(ticked, message.isEmpty());
    QCOMPARE(m_panel->autoLogin(), message.isEmpty());
    if (message.isEmpty())
        QVERIFY(m_prompter->calls().isEmpty());
    else
        QCOMPARE(m_prompter->calls(), (QList<FakePrompter::Call>{{"error", message}}));
    // Nothing is loaded by ticking.
    QCOMPARE(m_pane->navigations, QStringList{Blank});
    // Unticking needs no check.
    m_prompter->clear();
    // An emptied account would fail the check, yet unticking returns false without any message.
    m_panel->setAccount(QString());
    QVERIFY(!m_panel->setAutoLogin(false));
    QVERIFY(m_prompter->calls().isEmpty());
}

void LoginPanelTest::twoQuickClicksMakeOneLogin()
{
    FakePane::Page login = formPage({input("user"), input("pass", "password"), input("go", "submit")});
    // The page takes 50 ms to load, so the first run is still waiting when the 10 ms timer fires.
    login.loadMs = 50;
    login.inputTargets.insert(2, Welcome);
    m_pane->pages.insert(LoginPage, login);
    setUpLogin(QStringLiteral("alice"), QStringLiteral("pw"));
    // The second click comes while the first run waits for the page.
    QTimer::singleShot(10, m_panel.get(), [this] {
        QVERIFY(!m_panel->loginEnabled());
        m_panel->loginToSite(true);
    });
    m_panel->loginToSite(true);
    // One load of the login page and one fill: the nested call added nothing.
    QCOMPARE(m_pane->navigations.count(LoginPage), 1);
    QCOMPARE(m_pane->filled.size(), 1);
    QVERIFY(m_panel->loginEnabled());
}

void LoginPanelTest::refreshTickAndHiding()
{
    QVERIFY(!m_panel->autoRefresh());
    // refreshTick refreshes the pane even with auto refresh off.
    m_panel->refreshTick();
    QCOMPARE(m_pane->refreshes, 1);

    // Hiding without refresh blanks the pane.
    m_pane->navigate(Welcome);
    m_panel->hide();
    QCOMPARE(m_pane->navigations.last(), Blank);

    // With refresh the page stays and the minute's timer goes on.
    m_pane->navigate(Welcome);
    m_panel->setRefreshIntervalMs(LoginPanel::RefreshMs);
    m_panel->setAutoRefresh(true);
    m_panel->hide();
    QCOMPARE(m_pane->navigations.last(), Welcome);
    QVERIFY(m_panel->autoRefresh());
    // Shortening the interval to 5 ms lets the running timer make three refreshes within the
    // timeout, which shows that it kept going after hide.
    m_panel->setRefreshIntervalMs(5);
    QTRY_VERIFY_WITH_TIMEOUT(m_pane->refreshes >= 3, 5000);
    m_panel->setAutoRefresh(false);
    QVERIFY(!m_panel->autoRefresh());
}

void LoginPanelTest::openGoesToTheSelectedRow_data()
{
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("navigates");

    // open navigates to the selected address only when a row is selected and neither refresh nor
    // automatic login is ticked.
    QTest::newRow("selected row, nothing ticked") << false << false << Welcome << true;
    QTest::newRow("no selected row") << false << false << QString() << false;
    QTest::newRow("refresh ticked") << true << false << Welcome << false;
    QTest::newRow("automatic login ticked") << false << true << Welcome << false;
}

void LoginPanelTest::openGoesToTheSelectedRow()
{
    QFETCH(bool, refresh);
    QFETCH(bool, autoLogin);
    QFETCH(QString, selected);
    QFETCH(bool, navigates);
    m_panel->setAddress(LoginPage);
    m_panel->setAccountLogin(false);
    m_panel->setAutoRefresh(refresh);
    // Ticking is accepted here because the address is set and IP login needs no account.
    m_panel->setAutoLogin(autoLogin);
    m_panel->open(selected);
    QCOMPARE(m_pane->navigations.last() == Welcome, navigates);
}

void LoginPanelTest::paneEvents()
{
    QSignalSpy titles(m_panel.get(), &LoginPanel::titleText);
    emit m_pane->titleChanged(QStringLiteral("Welcome, alice"));
    // A title that trims and case-folds to about:blank is not passed on.
    emit m_pane->titleChanged(QStringLiteral(" About:Blank "));
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.first().first().toString(), QStringLiteral("Welcome, alice"));

    // A new-window request is loaded, trimmed, in the pane itself. about:blank in any case and an
    // empty address are ignored.
    emit m_pane->newWindowRequested(QStringLiteral(" ") + Welcome + QStringLiteral(" "));
    QCOMPARE(m_pane->navigations.last(), Welcome);
    const qsizetype before = m_pane->navigations.size();
    emit m_pane->newWindowRequested(QStringLiteral("ABOUT:BLANK"));
    emit m_pane->newWindowRequested(QString());
    QCOMPARE(m_pane->navigations.size(), before);
    QVERIFY(m_pane->silent);
}

void LoginPanelTest::automaticLoginAfterADownload()
{
    // The manual clock supplies the time the login records as the completion time, 40000 below.
    ManualClock clock(36000);
    DownloadContext context;
    // Connects the panel to the context, so download ends sent through loginPoint reach the
    // automatic login.
    m_panel->attachContext(&context);
    FakePane::Page login = formPage({input("user"), input("pass", "password"), input("go", "submit")});
    login.inputTargets.insert(2, Welcome);
    m_pane->pages.insert(LoginPage, login);
    setUpLogin(QStringLiteral("alice"), QStringLiteral("pw"));

    // Not ticked: nothing.
    emit context.loginPoint({0, DownloadEnd::Single, QStringLiteral("htm"), {}});
    QCoreApplication::processEvents(); // a queued login would run now
    QVERIFY(m_pane->filled.isEmpty());

    QVERIFY(m_panel->setAutoLogin(true));
    // A parallel download of xml does not ask for it.
    emit context.loginPoint({0, DownloadEnd::Parallel, QStringLiteral("xml"), {}});
    QCoreApplication::processEvents(); // a queued login would run now
    QVERIFY(m_pane->filled.isEmpty());

    // A single-connection web page: the next single start waits for the login.
    emit context.loginPoint({0, DownloadEnd::Single, QStringLiteral("xml"), {}});
    QVERIFY(context.loginHold());
    // A second end before the login started adds no second login.
    emit context.loginPoint({1, DownloadEnd::Single, QStringLiteral("htm"), {}});
    // QTRY spins the event loop, which lets the queued login run. The hold lifts when it finishes,
    // with one fill and one load although two ends arrived.
    QTRY_VERIFY_WITH_TIMEOUT(!context.loginHold(), 5000);
    QCOMPARE(m_pane->filled.size(), 1);
    QCOMPARE(m_pane->navigations.count(LoginPage), 1);
    QVERIFY(m_prompter->calls().isEmpty());

    // A parallel refusal: the completion time is the end of the login.
    context.setLastCompletionTime(100);
    clock.set(40000);
    // {403, false} is a 403 refusal that is not a page. A parallel end sets no hold, yet a login
    // runs and then writes the clock's 40000 over the completion time of 100.
    emit context.loginPoint({0, DownloadEnd::Parallel, QStringLiteral("pdf"), {403, false}});
    QVERIFY(!context.loginHold());
    QTRY_COMPARE_WITH_TIMEOUT(context.lastCompletionTime(), 40000.0, 5000);
    QCOMPARE(m_pane->filled.size(), 2);

    // Settings gone: the automatic login only unticks the box, silently.
    m_panel->setPassword(QString());
    emit context.loginPoint({0, DownloadEnd::Single, QStringLiteral("htm"), {}});
    QTRY_VERIFY_WITH_TIMEOUT(!m_panel->autoLogin(), 5000);
    QVERIFY(m_prompter->calls().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!context.loginHold(), 5000);
    QCOMPARE(m_pane->filled.size(), 2);
}

PATENTDL_TEST_MAIN(LoginPanelTest)
#include "tst_loginpanel.moc"
