/*
 * Sets up the login panel that lies over the download list in PicWebBK: a LoginPanelView filling
 * the frame, tied to the scheduler's download context and to the toolbar's login button. The
 * browser pane is created on the first opening and kept afterwards. Opening shows and raises the
 * frame and passes the panel the address 选择url picks from the current row's key, or an empty
 * string when no row is current; hiding hides both panel and frame.
 */
#include "download/ui/downloadwindow.h"

#include "browser/webengine/webenginepane.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/ui/downloadtoolbar.h"
#include "download/ui/downloadview.h"
#include "download/loginpanel.h"
#include "download/ui/loginpanelview.h"
#include "download/scheduler.h"
#include "download/urlalternatives.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void fFileDownload::buildLoginPanel()
{
    m_loginView = new LoginPanelView(*m_login, PicWebBK);
    auto *fill = new QVBoxLayout(PicWebBK);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_loginView);
    m_login->attachContext(&m_scheduler->context());
    // The panel's title goes to status panel 3.
    connect(m_login, &LoginPanel::titleText, this, [this](const QString &title) { m_panels[2]->setText(title); });
    connect(m_loginView, &LoginPanelView::hideRequested, PicWebBK, &QWidget::hide);
    connect(m_toolbar->loginButton(), &QPushButton::clicked, this, &fFileDownload::openLoginPanel);
}

void fFileDownload::ensureLoginPane()
{
    if (m_login->pane())
        return;
    // The browser starts with the first opening of the panel; the
    // downloads do not need it.
    auto *pane = new WebEnginePane(m_login);
    // Once the pane is set, later openings return early from the check above.
    m_loginView->setPaneWidget(pane->newView());
    m_login->setPane(pane);
}

BrowserPane *fFileDownload::loginPane() const
{
    return m_login->pane();
}

bool fFileDownload::loginPanelShown() const
{
    return PicWebBK->isVisible();
}

void fFileDownload::openLoginPanel()
{
    ensureLoginPane();
    PicWebBK->show();
    // Raising keeps the frame above the list view it overlaps.
    PicWebBK->raise();
    const int row = ListView3->currentRow();
    m_login->open(m_list->isValidRow(row) ? 选择url(m_list->at(row).key) : QString());
}

void fFileDownload::hideLoginPanel()
{
    m_login->hide();
    PicWebBK->hide();
}
