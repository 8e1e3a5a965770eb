#pragma once

#include "browser/browserpane.h"

class QWebEnginePage;
class QWidget;
class QWebEngineScript;

// A browser pane on Qt WebEngine, in the program's profile. The page can be
// shown in a QWebEngineView (the visible pane) or stay without one (the
// hidden pane, the command line). New windows are always refused and a page
// cannot close the pane.
class WebEnginePane final : public BrowserPane
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebEnginePane)
public:
    explicit WebEnginePane(QObject *parent = nullptr);
    ~WebEnginePane() override;

    QWebEnginePage *page() const;
    // A new view that shows the page, a child of parent (or of none).
    QWidget *newView(QWidget *parent = nullptr) const;

    void navigate(const QString &address) override;
    bool busy() const override { return m_busy; }
    QString address() const override;
    void goBack() override;
    void goForward() override;
    void refresh() override;
    void setSilent(bool silent) override;
    void setCancelledAddressPart(const QString &part) override;
    void setNullPageDialogs(bool enabled) override;
    void readDocument(DocumentSnapshot::Parts parts, std::function<void(const DocumentSnapshot &)> answer) override;
    void clickAnchor(int index, const QString &id) override;
    void fillInputs(const QList<InputValue> &values, int clickIndex, std::function<void(bool clicked)> answer) override;
    void clickElement(const QString &id, std::function<void(bool clicked)> answer) override;

private:
    class Page;
    class Canceller;
    friend class Page;

    void frameFinished(const QString &address);

    Canceller *m_canceller;
    Page *m_page;
    bool m_busy = false;
};
