#pragma once

#include "browser/documentsnapshot.h"

#include <QObject>
#include <QString>

#include <functional>

// What the program asks of an embedded browser pane. The WebEngine pane is
// the real one; tests use a scripted fake.
class BrowserPane : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~BrowserPane() override = default;

    // Starts loading the address; "about:blank" empties the pane.
    virtual void navigate(const QString &address) = 0;
    // True from a navigation's start until it has finished.
    virtual bool busy() const = 0;
    virtual QString address() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void refresh() = 0;

    // Silent: the page raises no dialogs (alerts, questions, prompts, print,
    // file choosers, log-ins).
    virtual void setSilent(bool silent) = 0;
    // Cancels every navigation whose address contains the text (letter case
    // ignored): of the page, of its frames and of embedded objects. Empty:
    // nothing is cancelled.
    virtual void setCancelledAddressPart(const QString &part) = 0;
    // In every new document, before the page's own scripts run, sets
    // window.alert, confirm, showModalDialog and open to null.
    virtual void setNullPageDialogs(bool enabled) = 0;

    // Takes a snapshot of the document in one script call. The answer comes
    // later on this thread, or never when the pane goes first; a pane
    // without a document answers an empty snapshot.
    virtual void readDocument(DocumentSnapshot::Parts parts, std::function<void(const DocumentSnapshot &)> answer) = 0;
    // Clicks the index-th A element of the document as a user would, when it
    // still has the given id.
    virtual void clickAnchor(int index, const QString &id) = 0;
    // Writes the values into INPUT elements and then clicks the INPUT
    // element at clickIndex (-1: none), as a user would. The answer, later
    // on this thread, says whether it clicked; never when the pane goes.
    virtual void fillInputs(const QList<InputValue> &values, int clickIndex,
                            std::function<void(bool clicked)> answer) = 0;
    // Clicks the element with the id as a user would, when there is one.
    virtual void clickElement(const QString &id, std::function<void(bool clicked)> answer) = 0;

signals:
    // A document has finished loading: the page itself (topLevel) or one of
    // its frames.
    void documentComplete(bool topLevel, const QString &address);
    // The page wants a new window for the address (maybe empty). The window
    // is always refused; the receiver decides what to do with the address.
    void newWindowRequested(const QString &address);
    // The page asked to close its window; the pane stays.
    void windowCloseRequested();
    void statusTextChanged(const QString &text);
    void titleChanged(const QString &text);
};

// Completion notifications counted as the waits expect them: a finished page
// adds 2, each finished frame 1. So 2 means one page, 3 a page and at least
// one more notification.
class CompletionCounter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompletionCounter)
public:
    explicit CompletionCounter(BrowserPane *pane, QObject *parent = nullptr);

    int value() const { return m_count; }
    void reset();

    static int increment(bool topLevel) { return topLevel ? 2 : 1; }

signals:
    void changed(int count);

private:
    int m_count = 0;
};

// Whether a refused window's address is to be shown in the pane instead:
// not empty and not the blank page once trimmed.
bool IsAddressForPane(const QString &address);

// Reads a snapshot, letting events run until it arrives. An empty snapshot
// when the pane does not answer within the time or goes away.
DocumentSnapshot ReadDocumentWaiting(BrowserPane *pane, DocumentSnapshot::Parts parts, int timeoutMs = 10000);
