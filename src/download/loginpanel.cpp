/*
 * Drives the login page in a browser pane: it navigates and waits while events keep running, fills
 * and submits the login form, and runs the same login automatically when a download ends as a web
 * page. A wait ends on the pane's top-level documentComplete (through m_pageLoading and WakeWaits)
 * or on the load timeout. Any wait can destroy the panel, so each wait is followed by a QPointer
 * check before members are touched.
 */
#include "download/loginpanel.h"

#include "base/eventwait.h"
#include "base/prompter.h"
#include "browser/browserpane.h"
#include "download/autologin.h"
#include "download/downloadcontext.h"
#include "download/loginform.h"

#include <QElapsedTimer>

#include <memory>

namespace {
// Compared against trimmed, lower-cased addresses and titles.
const QString BlankPage = QStringLiteral("about:blank");
}

LoginPanel::LoginPanel(QObject *parent)
    : QObject(parent)
{
    // The timer is only armed here; setAutoRefresh starts and stops it.
    m_refresh.setInterval(RefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &LoginPanel::refreshTick);
}

LoginPanel::~LoginPanel()
{
    // Without this, a hold taken for a queued automatic login would stay on the context after the
    // panel is gone.
    if (m_holding && m_context)
        m_context->setLoginHold(false);
}

void LoginPanel::setPane(BrowserPane *pane)
{
    // Signals from a previous pane stop reaching this panel.
    if (m_pane)
        disconnect(m_pane, nullptr, this, nullptr);
    m_pane = pane;
    if (!pane)
        return;
    connect(pane, &BrowserPane::documentComplete, this, [this](bool topLevel, const QString &address) {
        // Frames of the page do not end a wait; the page itself does. The
        // blank page finishing late does not end the wait for another page.
        if (topLevel && (m_loadingBlank || address.trimmed().toLower() != BlankPage)) {
            m_pageLoading = false;
            WakeWaits();
        }
    });
    connect(pane, &BrowserPane::newWindowRequested, this, [this](const QString &address) {
        // A page asking for a new window is shown in this same pane instead, when IsAddressForPane
        // accepts the address.
        if (m_pane && IsAddressForPane(address))
            m_pane->navigate(address.trimmed());
    });
    // windowCloseRequested needs nothing: the pane never closes.
    connect(pane, &BrowserPane::titleChanged, this, [this](const QString &title) {
        if (title.trimmed().toLower() != BlankPage)
            emit titleText(title);
    });
    pane->setSilent(true);
    pane->navigate(BlankPage);
}

void LoginPanel::attachContext(DownloadContext *context)
{
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_context = context;
    if (context)
        connect(context, &DownloadContext::loginPoint, this, &LoginPanel::afterDownload);
}

void LoginPanel::setAutoRefresh(bool on)
{
    if (on)
        m_refresh.start();
    else
        m_refresh.stop();
}

bool LoginPanel::setAutoLogin(bool on)
{
    if (!on) {
        untickAutoLogin();
        return false;
    }
    m_autoLogin = true;
    // m_autoLogin is set first; when settings are missing, settingsMissing clears it again and
    // emits false, so listeners see false without an earlier true.
    if (settingsMissing(true))
        return false;
    emit autoLoginChanged(true);
    return true;
}

bool LoginPanel::settingsMissing(bool showMessages)
{
    if (m_address.trimmed().isEmpty()) {
        // The source text is looked up in the translator under this class's context.
        if (showMessages)
            prompter().error(tr(NoAddressText.toUtf8().constData()));
        untickAutoLogin();
        return true;
    }
    // Account login also needs a non-blank account and password; the other mode needs only the
    // address.
    if (m_accountLogin && (m_account.trimmed().isEmpty() || m_password.trimmed().isEmpty())) {
        if (showMessages)
            prompter().error(tr(NoAccountText.toUtf8().constData()));
        untickAutoLogin();
        return true;
    }
    return false;
}

void LoginPanel::untickAutoLogin()
{
    m_autoLogin = false;
    emit autoLoginChanged(false);
}

void LoginPanel::browse()
{
    const QString address = m_address.trimmed();
    if (!address.isEmpty())
        loadAndWait(address);
}

bool LoginPanel::loadAndWait(const QString &address)
{
    QPointer<LoginPanel> self(this);
    setBrowseEnabled(false);
    if (m_pane) {
        m_pageLoading = true;
        // Lets documentComplete for the blank page end this wait only when the blank page is the
        // one asked for.
        m_loadingBlank = address.toLower() == BlankPage;
        m_pane->navigate(address);
        // Events run here can destroy the panel, hence the check before the wait.
        ProcessPendingEvents();
        if (!self)
            return false;
        // Ends when the pane is gone, or when it is idle with its page finished, or after
        // m_loadWaitMs; a timeout still returns true.
        WaitProcessingEvents([this] { return !m_pane || (!m_pane->busy() && !m_pageLoading); }, m_loadWaitMs, nullptr,
                             this);
        if (!self)
            return false;
    }
    setBrowseEnabled(true);
    return true;
}

bool LoginPanel::clickAndWait(const std::function<void(std::function<void(bool)>)> &start)
{
    QPointer<LoginPanel> self(this);
    QElapsedTimer since;
    since.start();
    m_pageLoading = true;
    m_loadingBlank = false;
    struct Answer
    {
        bool arrived = false;
        bool clicked = false;
    };
    // Shared so that the callback stays valid if the pane answers after the wait below has timed
    // out and this call has returned.
    auto answer = std::make_shared<Answer>();
    start([answer](bool clicked) {
        answer->arrived = true;
        answer->clicked = clicked;
        WakeWaits();
    });
    WaitProcessingEvents([answer] { return answer->arrived; }, m_loadWaitMs, nullptr, this);
    if (!self)
        return false;
    // No answer within the wait also leaves clicked false: nothing will load, so the page wait is
    // skipped.
    if (!answer->clicked) {
        m_pageLoading = false;
        return true;
    }
    // The page wait gets what is left of the same budget: with 10000 ms and an answer after 3000
    // ms, it waits up to 7000 ms.
    const int left = int(qMax<qint64>(0, m_loadWaitMs - since.elapsed()));
    WaitProcessingEvents([this] { return !m_pane || (!m_pane->busy() && !m_pageLoading); }, left, nullptr, this);
    return !self.isNull();
}

void LoginPanel::loginToSite(bool showMessages)
{
    if (settingsMissing(showMessages))
        return;
    // Stops a second run while one is in progress, since loginEnabled stays false until the
    // closing pause ends.
    if (!m_loginEnabled)
        return;
    setLoginEnabled(false);
    QPointer<LoginPanel> self(this);

    if (!loadAndWait(m_address.trimmed()))
        return;
    const DocumentSnapshot page = ReadDocumentWaiting(m_pane, DocumentSnapshot::Inputs, m_loadWaitMs);
    if (!self)
        return;
    if (m_pane && page.hasDocument) {
        if (m_accountLogin) {
            // A page without INPUT elements is left as loaded, with nothing clicked.
            if (!page.inputs.isEmpty()) {
                const LoginFormWalk walk = WalkLoginForm(page.inputs, m_account, m_password);
                const bool alive = clickAndWait([this, walk](std::function<void(bool)> answer) {
                    m_pane->fillInputs(walk.values, walk.submitIndex, std::move(answer));
                });
                if (!alive)
                    return;
            }
        } else {
            // The other login mode clicks the element submitip instead of filling fields.
            const bool alive = clickAndWait([this](std::function<void(bool)> answer) {
                m_pane->clickElement(QStringLiteral("submitip"), std::move(answer));
            });
            if (!alive)
                return;
        }
    }
    // The pause before login is enabled again; it also runs when the page had no document.
    PauseProcessingEvents(m_closingPauseMs, nullptr, this);
    if (!self)
        return;
    setLoginEnabled(true);
}

void LoginPanel::open(const QString &selectedAddress)
{
    // While refresh or automatic login is on, the pane stays on the login page.
    if (!autoRefresh() && !m_autoLogin && !selectedAddress.isEmpty() && m_pane)
        m_pane->navigate(selectedAddress);
}

void LoginPanel::hide()
{
    // While refresh is on, the page stays so that the timer keeps reloading it.
    if (!autoRefresh() && m_pane)
        m_pane->navigate(BlankPage);
}

void LoginPanel::refreshTick()
{
    if (m_pane)
        m_pane->refresh();
}

void LoginPanel::afterDownload(const DownloadEnd &end)
{
    // m_autoLoginQueued drops any end that arrives while a login is queued or running.
    if (!m_autoLogin || m_autoLoginQueued || !WantsAutoLogin(end))
        return;
    // The engine is inside its reply's signal here; the login, which waits
    // while events run, starts from the event loop instead. Until it ends,
    // the next single-connection download waits, and a parallel download's
    // completion time is its end, as if the download had run it itself.
    m_autoLoginQueued = true;
    const bool single = end.engine == DownloadEnd::Single;
    if (single && m_context) {
        m_context->setLoginHold(true);
        m_holding = true;
    }
    QTimer::singleShot(0, this, [this, single] {
        QPointer<LoginPanel> self(this);
        loginToSite(false);
        if (!self)
            return;
        m_autoLoginQueued = false;
        if (!m_context)
            return;
        // A single-connection end releases the hold taken above; a parallel end instead has its
        // completion stamped again now that the login is done.
        if (single) {
            m_context->setLoginHold(false);
            m_holding = false;
        } else
            m_context->markCompletion();
    });
}

void LoginPanel::setWaits(int loadWaitMs, int closingPauseMs)
{
    m_loadWaitMs = loadWaitMs;
    m_closingPauseMs = closingPauseMs;
}

void LoginPanel::setBrowseEnabled(bool enabled)
{
    if (m_browseEnabled == enabled)
        return;
    m_browseEnabled = enabled;
    emit browseEnabledChanged(enabled);
}

void LoginPanel::setLoginEnabled(bool enabled)
{
    if (m_loginEnabled == enabled)
        return;
    m_loginEnabled = enabled;
    emit loginEnabledChanged(enabled);
}
