/*
 * Builds the login panel's controls in two rows inside one child widget and wires them both ways
 * to a LoginPanel. Edits and toggles push their values into the panel, and buttons call its
 * actions. The panel's signals enable or disable the browse and test buttons, and set the
 * auto-login box back. A pane widget handed in through setPaneWidget fills the space under the
 * controls. layoutPane sizes both on every resize, leaving a margin on the right and bottom of the
 * pane.
 */
#include "download/ui/loginpanelview.h"

#include "base/showntext.h"
#include "ui/windowplacement.h"
#include "download/loginpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Sets the object name and returns the same pointer, so each control is created, parented and
// named in one expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The pane is 40 twips narrower than the panel and ends 40 twips above its
// bottom.
constexpr int PaneMarginTwips = 40;
}

// m_controls is created in the initialiser list so the body can parent every control to it; the
// controls then follow its geometry alone.
LoginPanelView::LoginPanelView(LoginPanel &panel, QWidget *parent)
    : QWidget(parent)
    , m_panel(panel)
    , m_controls(new QWidget(this))
{
    Label6 = named(new QLabel(tr("网址："), m_controls), "Label6");
    Text1 = named(new QLineEdit(m_controls), "Text1");
    Command2 = named(new QPushButton(tr("浏览"), m_controls), "Command2");
    Check1 = named(new QCheckBox(tr("自动刷新(每分钟)"), m_controls), "Check1");
    Command3 = named(new QPushButton(tr("关闭(隐藏)"), m_controls), "Command3");
    Option4 = named(new QRadioButton(tr("帐号登录："), m_controls), "Option4");
    // Option4 and Option5 share m_controls as parent, so Qt's auto-exclusive radio buttons make
    // them one group. Only Option4's toggled is connected, so choosing Option5 reaches the panel
    // as setAccountLogin(false).
    Option4->setChecked(true);
    Text2 = named(new QLineEdit(m_controls), "Text2");
    Label10 = named(new QLabel(tr("密码："), m_controls), "Label10");
    Text3 = named(new QLineEdit(m_controls), "Text3");
    Text3->setEchoMode(QLineEdit::Password);
    Option5 = named(new QRadioButton(tr("IP登录"), m_controls), "Option5");
    Label11 = named(new QLabel(tr("自动登录条件："), m_controls), "Label11");
    Combo3 = named(new QComboBox(m_controls), "Combo3");
    // The combo holds a single item, so index 0 is its only possible choice.
    Combo3->addItem(ShownText("LoginPanel", LoginPanel::ConditionCaption));
    Combo3->setCurrentIndex(0);
    Command5 = named(new QPushButton(tr("测试登录"), m_controls), "Command5");
    Check2 = named(new QCheckBox(tr("自动登录"), m_controls), "Check2");

    auto *rows = new QVBoxLayout(m_controls);
    rows->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    top->addWidget(Label6);
    // Stretch factor 1 gives the address field all spare width of the top row.
    top->addWidget(Text1, 1);
    top->addWidget(Command2);
    top->addWidget(Check1);
    top->addWidget(Command3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Option4);
    bottom->addWidget(Text2);
    bottom->addWidget(Label10);
    bottom->addWidget(Text3);
    bottom->addWidget(Option5);
    bottom->addSpacing(12);
    bottom->addWidget(Label11);
    bottom->addWidget(Combo3);
    bottom->addWidget(Command5);
    bottom->addWidget(Check2);
    // The trailing stretch keeps the bottom row packed to the left when the view is wide.
    bottom->addStretch();
    rows->addLayout(top);
    rows->addLayout(bottom);

    connect(Text1, &QLineEdit::textChanged, &panel, &LoginPanel::setAddress);
    connect(Text2, &QLineEdit::textChanged, &panel, &LoginPanel::setAccount);
    connect(Text3, &QLineEdit::textChanged, &panel, &LoginPanel::setPassword);
    connect(Option4, &QRadioButton::toggled, &panel, &LoginPanel::setAccountLogin);
    connect(Command2, &QPushButton::clicked, &panel, &LoginPanel::browse);
    // The clicked signal's checked argument is dropped; loginToSite is always called with true.
    connect(Command5, &QPushButton::clicked, &panel, [&panel] { panel.loginToSite(true); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        m_panel.hide();
        emit hideRequested();
    });
    connect(Check1, &QCheckBox::toggled, &panel, &LoginPanel::setAutoRefresh);
    connect(Check2, &QCheckBox::toggled, &panel, [&panel](bool on) { panel.setAutoLogin(on); });
    connect(&panel, &LoginPanel::autoLoginChanged, Check2, [this](bool on) {
        // Blocks Check2's signals while the panel's value is copied in, so the toggled connection
        // above does not call setAutoLogin again and loop.
        const QSignalBlocker block(Check2);
        Check2->setChecked(on);
    });
    // The panel decides when browsing and test login are possible; the view only mirrors it.
    connect(&panel, &LoginPanel::browseEnabledChanged, Command2, &QWidget::setEnabled);
    connect(&panel, &LoginPanel::loginEnabledChanged, Command5, &QWidget::setEnabled);
}

LoginPanelView::~LoginPanelView() = default;

void LoginPanelView::setPaneWidget(QWidget *widget)
{
    // A null widget clears the pane, and layoutPane then sizes only the controls.
    m_paneWidget = widget;
    if (widget) {
        // Reparenting makes the pane a child of this view, placed by layoutPane by hand rather
        // than by a layout.
        widget->setParent(this);
        widget->setObjectName(QStringLiteral("Web1"));
        widget->show();
    }
    // Laid out at once, because no resize event may follow the call.
    layoutPane();
}

void LoginPanelView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPane();
}

void LoginPanelView::layoutPane()
{
    // The controls keep their preferred height; the pane gets whatever height is left below them.
    const int controlsHeight = m_controls->sizeHint().height();
    m_controls->setGeometry(0, 0, width(), controlsHeight);
    if (!m_paneWidget)
        return;
    // Integer division, so any fraction of a pixel in the margin is dropped.
    const int margin = PaneMarginTwips / TwipsPerPixel;
    // qMax keeps the size from going negative when the view is small. For example, height 30,
    // controls 40 and margin 2 give -12, which is clamped to 0.
    m_paneWidget->setGeometry(0, controlsHeight, qMax(0, width() - margin),
                              qMax(0, height() - controlsHeight - margin));
}
