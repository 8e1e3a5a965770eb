/*
 * Counts a pane's completion notifications, and reads a document snapshot synchronously by running
 * events until the pane's callback fires or the time runs out.
 */
#include "browser/browserpane.h"

#include "base/eventwait.h"

#include <QPointer>

#include <memory>

CompletionCounter::CompletionCounter(BrowserPane *pane, QObject *parent)
    : QObject(parent)
{
    // Each notification raises the count, tells listeners, and wakes any event wait so that a
    // condition on the count is checked again.
    connect(pane, &BrowserPane::documentComplete, this, [this](bool topLevel) {
        m_count += increment(topLevel);
        emit changed(m_count);
        WakeWaits();
    });
}

void CompletionCounter::reset()
{
    m_count = 0;
    emit changed(m_count);
}

DocumentSnapshot ReadDocumentWaiting(BrowserPane *pane, DocumentSnapshot::Parts parts, int timeoutMs)
{
    if (!pane)
        return {};
    // The answer may come after this wait gave up: it lands in shared state,
    // never in a finished stack frame.
    struct Answer
    {
        bool arrived = false;
        DocumentSnapshot snapshot;
    };
    auto answer = std::make_shared<Answer>();
    pane->readDocument(parts, [answer](const DocumentSnapshot &snapshot) {
        answer->arrived = true;
        answer->snapshot = snapshot;
        WakeWaits();
    });
    // The condition is checked again each time WakeWaits runs; this reference capture is used only
    // while this frame lives.
    WaitProcessingEvents([&] { return answer->arrived; }, timeoutMs, nullptr, pane);
    // When no answer arrived in time, a default-built snapshot is returned.
    return answer->arrived ? answer->snapshot : DocumentSnapshot{};
}

bool IsAddressForPane(const QString &address)
{
    const QString trimmed = address.trimmed();
    // Letter case is ignored, so "ABOUT:BLANK" is refused too, and so is an address made only of
    // spaces.
    return !trimmed.isEmpty() && trimmed.toLower() != QLatin1String("about:blank");
}
