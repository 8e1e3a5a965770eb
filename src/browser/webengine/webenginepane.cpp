/*
 * Drives one web engine page in the shared profile and turns the page's load, window and title
 * signals into the pane's own. An interceptor set on this page alone blocks addresses that hold a
 * chosen text. The page subclass refuses new windows and mutes dialogs while silent. It also turns
 * a random console marker, logged by an isolated frame script, into frame completions. Reading and
 * filling the document run generated scripts in the application world, and their answers come back
 * through callbacks. Each completion, of the main document or of a frame, wakes the event waits.
 */
#include "browser/webengine/webenginepane.h"

#include "base/eventwait.h"
#include "browser/webengine/browserprofile.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {
const QString FrameReporterName = QStringLiteral("patentdl-frame-reporter");
const QString NullDialogsName = QStringLiteral("patentdl-null-dialogs");

// Frames report their finished loads on the console with a word that page
// scripts cannot know (it lives in an isolated world), so a page cannot fake
// completions.
const QString &frameMarker()
{
    // Made once per process from a random 64-bit number written in hex, so all panes share it and
    // no page can know it beforehand.
    static const QString marker = QStringLiteral("patentdl-frame-complete-")
        + QString::number(QRandomGenerator::global()->generate64(), 16);
    return marker;
}

// Every document listens, before its own scripts run, for the load events
// of its frame elements; a frame whose load was cancelled still ends in a
// load event (of its error page), so each frame counts once.
QWebEngineScript frameReporter()
{
    QWebEngineScript script;
    script.setName(FrameReporterName);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    // The true argument listens in the capture phase, which is needed because load events of frame
    // elements do not bubble; only IFRAME and FRAME targets log, so loads of images or scripts
    // stay silent.
    script.setSourceCode(QStringLiteral("document.addEventListener('load', function (e) {"
                                        " var t = e.target && e.target.tagName;"
                                        " if (t === 'IFRAME' || t === 'FRAME') console.log('%1'); }, true);")
                             .arg(frameMarker()));
    return script;
}

QWebEngineScript nullDialogs()
{
    QWebEngineScript script;
    script.setName(NullDialogsName);
    // Runs in the main world, where page scripts look these functions up, so a page that calls
    // alert or open meets null; each assignment has its own try, so one that throws does not stop
    // the rest.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QStringLiteral("try { window.alert = null; } catch (e) {}"
                                        "try { window.confirm = null; } catch (e) {}"
                                        "try { window.showModalDialog = null; } catch (e) {}"
                                        "try { window.open = null; } catch (e) {}"));
    return script;
}
}

class WebEnginePane::Canceller final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    QString part;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        // An empty part blocks nothing; otherwise a request for the document or any resource is
        // blocked when its whole address holds the part in any letter case, e.g. the part "Ads"
        // blocks an address containing "/ads/".
        if (!part.isEmpty() && info.requestUrl().toString().contains(part, Qt::CaseInsensitive))
            info.block(true);
    }
};

class WebEnginePane::Page final : public QWebEnginePage
{
public:
    Page(WebEnginePane *pane)
        : QWebEnginePage(BrowserProfile(), pane)
        , m_pane(pane)
    {
    }
    // While true, alerts are dropped, confirms and prompts answer false and file choices come back
    // empty, so nothing waits for a user.
    bool silent = false;

protected:
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    void javaScriptAlert(const QUrl &origin, const QString &text) override
    {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, text);
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &text) override
    {
        return !silent && QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &text, const QString &value, QString *result) override
    {
        return !silent && QWebEnginePage::javaScriptPrompt(origin, text, value, result);
    }
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles, const QStringList &types) override
    {
        return silent ? QStringList() : QWebEnginePage::chooseFiles(mode, oldFiles, types);
    }
    // Only the exact marker counts, and its source is passed on as the frame's address; every
    // other console message is dropped.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                  const QString &source) override
    {
        if (message == frameMarker())
            m_pane->frameFinished(source);
    }

private:
    WebEnginePane *m_pane;
};

WebEnginePane::WebEnginePane(QObject *parent)
    : BrowserPane(parent)
{
    // Done before the page is created; a later pane finds the flags variable already set and
    // leaves it as it is.
    PrepareBrowserEnvironment();
    m_canceller = new Canceller(this);
    m_page = new Page(this);
    m_page->setUrlRequestInterceptor(m_canceller);
    m_page->scripts().insert(frameReporter());

    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_busy = true; });
    // Main completion is reported with true and the current address whatever the load's outcome,
    // then the waits are woken so they can check it.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] {
        m_busy = false;
        emit documentComplete(true, address());
        WakeWaits();
    });
    connect(m_page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        // Left unhandled, the request falls to createWindow, which refuses it.
        emit newWindowRequested(request.requestedUrl().toString());
    });
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &BrowserPane::windowCloseRequested);
    connect(m_page, &QWebEnginePage::linkHovered, this, &BrowserPane::statusTextChanged);
    connect(m_page, &QWebEnginePage::titleChanged, this, &BrowserPane::titleChanged);
}

WebEnginePane::~WebEnginePane()
{
    // The page goes before its interceptor.
    delete m_page;
    m_page = nullptr;
}

QWebEnginePage *WebEnginePane::page() const
{
    return m_page;
}

void WebEnginePane::navigate(const QString &address)
{
    // A bare host name or a local path becomes a full address; an invalid result leaves both busy
    // and the page as they were.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid())
        return;
    // Set at once rather than on loadStarted, so a caller that checks busy just after navigating
    // sees the new load.
    m_busy = true;
    m_page->load(url);
}

QString WebEnginePane::address() const
{
    // The blank page has no address of its own until it has committed.
    const QUrl url = m_page->url();
    return (url.isEmpty() ? m_page->requestedUrl() : url).toString();
}

void WebEnginePane::goBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebEnginePane::goForward()
{
    m_page->triggerAction(QWebEnginePage::Forward);
}

void WebEnginePane::refresh()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void WebEnginePane::setSilent(bool silent)
{
    m_page->silent = silent;
}

void WebEnginePane::setCancelledAddressPart(const QString &part)
{
    m_canceller->part = part;
}

void WebEnginePane::setNullPageDialogs(bool enabled)
{
    QWebEngineScriptCollection &scripts = m_page->scripts();
    // Earlier copies are removed first, so enabling twice leaves one script; the change reaches
    // documents created from then on.
    for (const QWebEngineScript &script : scripts.find(NullDialogsName))
        scripts.remove(script);
    if (enabled)
        scripts.insert(nullDialogs());
}

void WebEnginePane::readDocument(DocumentSnapshot::Parts parts, std::function<void(const DocumentSnapshot &)> answer)
{
    // Runs apart from the page's own scripts; a result that is not text becomes an empty string
    // and so parses to an empty snapshot.
    m_page->runJavaScript(
        DocumentSnapshotScript(parts), QWebEngineScript::ApplicationWorld,
        [answer](const QVariant &result) { answer(ParseDocumentSnapshot(result.toString().toUtf8())); });
}

void WebEnginePane::clickAnchor(int index, const QString &id)
{
    // Nothing is waited for, and the script's answer is not passed back.
    m_page->runJavaScript(ClickAnchorScript(index, id), QWebEngineScript::ApplicationWorld);
}

void WebEnginePane::fillInputs(const QList<InputValue> &values, int clickIndex,
                               std::function<void(bool clicked)> answer)
{
    m_page->runJavaScript(FillInputsScript(values, clickIndex), QWebEngineScript::ApplicationWorld,
                          [answer](const QVariant &result) { answer(result.toBool()); });
}

void WebEnginePane::clickElement(const QString &id, std::function<void(bool clicked)> answer)
{
    m_page->runJavaScript(ClickElementScript(id), QWebEngineScript::ApplicationWorld,
                          [answer](const QVariant &result) { answer(result.toBool()); });
}

void WebEnginePane::frameFinished(const QString &address)
{
    // False marks a frame rather than the main document; the waits are woken just as for the page.
    emit documentComplete(false, address);
    WakeWaits();
}

QWidget *WebEnginePane::newView(QWidget *parent) const
{
    auto *view = new QWebEngineView(parent);
    // The view shows the pane's own page, so navigation done through the pane appears in it.
    view->setPage(page());
    return view;
}
