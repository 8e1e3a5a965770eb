/*
 * Builds the download window around a central area holding the toolbar strip, the list view and
 * the PicWebBK frame laid over the list, plus the menus and a status bar of six labels. The
 * constructor wires the toolbar controls to the scheduler and its list run, routes scheduler,
 * context and list signals back into the toolbar and the status panels, then loads settings and
 * starts keeping the list on disk. Layout is computed in twips by ComputeDownloadLayout and
 * converted to pixels on every resize or window state change. On close it stores the duplicate
 * policy and mode, may ask before stopping a run, saves the kept list before the scheduler closes,
 * and reports the closing to MainWindows.
 */
#include "download/ui/downloadwindow.h"

#include "base/apptitle.h"
#include "base/exitpath.h"
#include "ui/formregistry.h"
#include "ui/listhelpers.h"
#include "ui/mainwindows.h"
#include "base/prompter.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "ui/desktop.h"
#include "ui/windowplacement.h"
#include "ui/soundplayer.h"
#include "download/soundcues.h"
#include "download/downloadlist.h"
#include "download/downloadqueue.h"
#include "download/downloadcontext.h"
#include "download/ui/downloadtoolbar.h"
#include "download/ui/downloadview.h"
#include "download/downloadwindowrules.h"
#include "download/loginpanel.h"
#include "download/listimport.h"
#include "download/keptdownloadlist.h"
#include "download/reservationjournal.h"
#include "download/listrun.h"
#include "download/scheduler.h"
#include "download/singleengine.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {
// Returns the same pointer it was given, so creating a widget and naming it fit in one expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Integer division truncates, so a twip count that is not a multiple of TwipsPerPixel loses its
// remainder and a round trip through toTwips can come back smaller.
int toPixels(int twips)
{
    return twips / TwipsPerPixel;
}

int toTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// Each of the four values is truncated on its own, so the right edge can land a pixel short of
// converting it directly: with x and width both 10 and TwipsPerPixel 15 this gives 0 + 0, where 20
// twips alone would give 1.
QRect toPixels(const QRect &twips)
{
    return {toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()), toPixels(twips.height())};
}

// Row height in pixels handed to PaintListStripes; the auto-size menu command passes the same 17
// as a literal.
constexpr int ListRowHeight = 17;

// The list's files and folders open on the desktop.
RowOpeners DesktopRowOpeners()
{
    RowOpeners openers;
    openers.openFile = [](const QString &file) { OpenWithDefaultApp(file); };
    openers.reveal = [](const QString &file) { return RevealInFolder(file); };
    // The folder is made absolute before it becomes a file URL, so a relative folder resolves
    // against the process's current directory.
    openers.openFolder = [](const QString &folder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()));
    };
    openers.openInEditor = [](const QString &file) { OpenInTextEditor(file); };
    return openers;
}
}

// The initialisers follow the field order of the class: m_run reads m_scheduler, which is declared
// before it, and m_run is parented to the scheduler, which therefore deletes it.
fFileDownload::fFileDownload(DownloadQueue &queue, Tools tools, QWidget *parent)
    : QMainWindow(parent)
    , m_queue(queue)
    , m_tools(std::move(tools))
    , m_list(&queue.list())
    , m_scheduler(&queue.scheduler())
    , m_run(new ListRun(*m_scheduler, ListRun::Rounds::WhileTicked, m_scheduler))
    , m_openers(DesktopRowOpeners())
    , m_openInBrowser([](const QString &text) { OpenUrlInBrowser(text); })
    , m_login(new LoginPanel(this))
{
    // The context gets a player that maps a cue number through SoundCueSource to a sound.
    m_scheduler->context().setCuePlayer([](int cue) { PlaySound(SoundCueSource(cue)); });
    setObjectName(FormNames::Download);
    // An accepted close deletes the window, which is how it unloads.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(DownloadWindowCaption.toUtf8().constData()) + QLatin1Char('-') + ShownAppTitle());
    if (QWidget *launcher = MainWindows::instance().launcher())
        setWindowIcon(launcher->windowIcon());
    setMinimumSize(toPixels(4000), toPixels(3000));

    auto *central = new QWidget(this);
    setCentralWidget(central);
    // The view gets the list model at once; the connections below read ListView3, its header and
    // its viewport, so it must exist before them.
    ListView3 = new DownloadView(central);
    ListView3->setList(m_list);
    PicWebBK = named(new QFrame(central), "PicWebBK");
    PicWebBK->setFrameShape(QFrame::StyledPanel);
    // It covers the list: nothing of the list may show through.
    PicWebBK->setAutoFillBackground(true);
    // Stays hidden until openLoginPanel shows and raises it.
    PicWebBK->hide();
    // Made after the list so that its controls follow the list in the focus
    // chain, then lowered to stand first among the central widget's children.
    m_toolbar = new DownloadToolbar(central);
    m_toolbar->lower();
    // The toolbar must exist before buildLoginPanel, which connects its login button, and
    // buildStatusBar must run before the connections below that target m_panels and m_pausePanel.
    connectToolbar();
    buildLoginPanel();
    buildStatusBar();
    buildMenus();
    connectScheduler();

    connect(ListView3, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { rowClicked(index.row()); });
    connect(ListView3, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &) { rowDoubleClicked(ListView3->currentRow()); });
    connect(ListView3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showContextMenuAt(ListView3->viewport()->mapToGlobal(at)); });
    connect(ListView3->header(), &QHeaderView::sectionClicked, this, &fFileDownload::headerClicked);
    connect(m_list, &QAbstractItemModel::rowsInserted, this, &fFileDownload::updateCount);
    connect(m_list, &QAbstractItemModel::rowsRemoved, this, &fFileDownload::updateCount);
    connect(m_list, &QAbstractItemModel::modelReset, this, &fFileDownload::updateCount);
    // Panel 4 shows the list's counter text as the list emits it.
    connect(m_list, &DownloadList::listCountersUpdated, m_panels[3], &QLabel::setText);
    connect(m_scheduler, &DownloadScheduler::pauseTextChanged, m_pausePanel, &QLabel::setText);

    // Runs after the connections, so toolbar changes made while loading pass through the same
    // handlers as changes the user makes.
    loadSettings();
    // Started last; restoring rows into the list is then followed by the count connections above.
    startKeepingList();
}

void fFileDownload::startKeepingList()
{
    // The queue owns the kept list; only its address is held here.
    m_keptList = &m_queue.keep(KeptDownloadList::defaultPath());
    connect(m_keptList, &KeptDownloadList::statusMessage, m_notePanel, &QLabel::setText);
    // Any stored value other than "0" restores the list.
    if (ReadSetting(Keys::RestoreDownloadList) != QLatin1String("0"))
        m_keptList->restore();
    else
        ReservationJournal::clearEnded(); // what a killed run reserved goes all the same
    m_keptList->watch();
    // Kept before anything stops: rows still downloading come back waiting.
    ExitPath::addKeeper(this, [this] { m_keptList->saveNow(); });
    // Setting m_closed makes a later closeEvent accept at once, without storing settings or
    // asking.
    ExitPath::addStopper(this, [this] {
        m_closed = true;
        m_scheduler->close();
    });
}

fFileDownload::~fFileDownload() = default;

void fFileDownload::connectToolbar()
{
    DownloadContext &context = m_scheduler->context();
    const DownloadToolbar &bar = *m_toolbar;
    // Only the toggle that turns a button on sets the policy; the off toggle of the button it
    // replaces is ignored, so each switch is applied once.
    connect(bar.policies(), &QButtonGroup::idToggled, this, [&context](int id, bool checked) {
        if (checked)
            context.setPolicy(DuplicatePolicy(id));
    });
    connect(bar.switchButton(), &QPushButton::clicked, m_scheduler, &DownloadScheduler::switchEngine);
    connect(bar.intervalBox(), &QComboBox::currentIndexChanged, this,
            [this](int index) { m_scheduler->setInterval(index); });
    // The combo index is zero-based and the thread count one-based: index 0 means one thread.
    connect(bar.threadsBox(), &QComboBox::currentIndexChanged, this,
            [this](int index) { m_scheduler->setThreadCount(index + 1); });
    connect(bar.startButton(), &QPushButton::clicked, m_run, &ListRun::start);
    connect(bar.stopButton(), &QPushButton::clicked, m_run, &ListRun::stop);
    connect(bar.autoRedownloadBox(), &QCheckBox::toggled, m_scheduler, &DownloadScheduler::setAutoRedownload);
    connect(bar.redownloadWhatBox(), &QComboBox::currentIndexChanged, this,
            [this](int index) { m_scheduler->setRedownloadWhat(index); });
    connect(bar.stopAfterErrorsBox(), &QCheckBox::toggled, this,
            [this](bool on) { m_scheduler->setStopAfterErrors(on); });
    connect(bar.autoStartBox(), &QCheckBox::toggled, m_scheduler, &DownloadScheduler::setAutoStart);
    connect(bar.soundCuesBox(), &QCheckBox::toggled, this, [&context](bool on) { context.setSoundCues(on); });
}

void fFileDownload::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    // Panel 1 keeps its size hint; of the spare width panels 2 and 4 get three parts each and
    // panel 3 two.
    const int stretch[4] = {0, 3, 2, 3};
    for (int panel = 0; panel < 4; ++panel) {
        m_panels[panel] = new QLabel(this);
        m_panels[panel]->setObjectName(QStringLiteral("Panel%1").arg(panel + 1));
        m_panels[panel]->setFrameShape(QFrame::Panel);
        m_panels[panel]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(m_panels[panel], stretch[panel]);
    }
    // The note and pause panels are permanent widgets, so they sit at the right end and temporary
    // status messages do not cover them.
    m_notePanel = new QLabel(this);
    m_notePanel->setObjectName(QStringLiteral("PanelNotes"));
    statusBar()->addPermanentWidget(m_notePanel);
    m_pausePanel = new QLabel(this);
    m_pausePanel->setObjectName(QStringLiteral("PanelPauses"));
    statusBar()->addPermanentWidget(m_pausePanel);
    m_panels[0]->setText(tr("Vornix软件"));
    // Clicks on panel 2 reach eventFilter, which opens the panel's text in a browser.
    m_panels[1]->installEventFilter(this);
    m_panels[1]->setCursor(Qt::PointingHandCursor);
}

void fFileDownload::connectScheduler()
{
    DownloadContext &context = m_scheduler->context();
    // The context numbers panels from 1; numbers outside 1 to 4 are dropped, so panels 5 and 6
    // cannot be written this way.
    connect(&context, &DownloadContext::statusText, this, [this](int panel, const QString &text) {
        if (panel >= 1 && panel <= 4)
            m_panels[panel - 1]->setText(text);
    });
    // Rows the list does not hold are ignored instead of scrolled to.
    connect(&context, &DownloadContext::locateRow, this, [this](int row) {
        if (m_list->isValidRow(row))
            ListView3->scrollTo(m_list->index(row, 0));
    });
    connect(m_scheduler, &DownloadScheduler::downloadModeChanged, this,
            [this](int mode) { m_toolbar->showMode(mode); });
    // The count is chosen by hand only with the parallel engine.
    connect(m_scheduler, &DownloadScheduler::threadCountChanged, this, [this](int count) {
        m_toolbar->showThreadCount(count);
        m_toolbar->threadsBox()->setEnabled(m_scheduler->downloadMode() != 1);
    });
    // m_startAction already exists here because buildMenus runs before connectScheduler.
    connect(m_run, &ListRun::runningChanged, this, [this](bool on) {
        m_toolbar->showRunning(on);
        m_startAction->setEnabled(!on);
    });
    connect(m_scheduler, &DownloadScheduler::autoStartChanged, m_toolbar, &DownloadToolbar::showAutoStart);
    connect(m_scheduler, &DownloadScheduler::autoRedownloadChanged, m_toolbar, &DownloadToolbar::showAutoRedownload);
}

void fFileDownload::loadSettings()
{
    m_toolbar->redownloadWhatBox()->setCurrentIndex(0);
    FitComboDropWidth(m_toolbar->redownloadWhatBox());
    RestoreWindowPlacement(this);
    // A maximised start still gets a sensible normal size, for restoring and
    // for desktops that do not maximise on request.
    if ((windowState() & Qt::WindowMaximized) && screen())
        setGeometry(screen()->availableGeometry());
    m_toolbar->fillIntervals();
    m_scheduler->load();
    // The toolbar display and the context are each set directly from the stored policy.
    m_toolbar->showPolicy(LoadDuplicatePolicy());
    m_scheduler->context().setPolicy(LoadDuplicatePolicy());
    PaintListStripes(ListView3, false, ListRowHeight);
    updateCount();
    // Gives panel 4 its counter text at start, through the connection made in the constructor.
    m_list->UpdateListCounters();
}

// In mode 1 the threads box is disabled and keeps its index; any other mode enables it and sets
// index 0, which connectToolbar's handler turns into one thread when the index actually changes.
void fFileDownload::showDownloadMode(int mode)
{
    m_toolbar->showMode(mode);
    QComboBox *threads = m_toolbar->threadsBox();
    if (mode == 1) {
        threads->setEnabled(false);
        return;
    }
    threads->setEnabled(true);
    threads->setCurrentIndex(0);
}

// Panels 1 to 4 map to m_panels[0..3] (panel 3 reads m_panels[2]), 5 to the note panel, 6 to the
// pause panel; any other number gives an empty string.
QString fFileDownload::statusPanelText(int panel) const
{
    if (panel == 5)
        return m_notePanel->text();
    if (panel == 6)
        return m_pausePanel->text();
    return panel >= 1 && panel <= 4 ? m_panels[panel - 1]->text() : QString();
}

// No value means failure, with the reason in error shown in a box; zero rows added still counts as
// success and returns 0.
int fFileDownload::importListFile(const QString &path)
{
    QString error;
    const std::optional<int> added = ImportDownloadListFile(*m_list, path, ImportDefaultFolder(), &error);
    if (!added) {
        prompter().error(error);
        return -1;
    }
    return *added;
}

void fFileDownload::updateCount()
{
    m_toolbar->showListCount(m_list->count());
}

// A minimised window is left as it is; the next window state change runs the layout again.
void fFileDownload::layoutWindow()
{
    if (isMinimized())
        return;
    DownloadLayoutInput in;
    const QRect frame = frameGeometry();
    in.windowWidth = toTwips(frame.width());
    in.windowHeight = toTwips(frame.height());
    in.stripHeight = toTwips(m_toolbar->sizeHint().height());
    // A hidden status bar counts as zero height.
    in.statusBarHeight = toTwips(statusBar()->isVisible() ? statusBar()->height() : 0);
    // The caption height is frame height minus client height: a 700-pixel frame around a 670-pixel
    // client gives 30 pixels.
    in.captionHeight = toTwips(frame.height() - geometry().height());
    in.menuBarHeight = toTwips(menuBar()->height());
    const DownloadLayout layout = ComputeDownloadLayout(in);
    // The central widget starts below the menu bar, where the list's top is
    // measured from.
    m_toolbar->setGeometry(toPixels(layout.strip));
    QRect list = toPixels(layout.list);
    // Clips the list so its bottom stays inside the central widget: with central height 500, top
    // 40 and computed height 480 it becomes min(480, 460) = 460.
    list.setHeight(std::min(list.height(), centralWidget()->height() - list.top()));
    ListView3->setGeometry(list);
    // The frame gets the list's exact rectangle, so the login panel covers the list and nothing
    // else.
    PicWebBK->setGeometry(list);
}

void fFileDownload::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutWindow();
}

void fFileDownload::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Becoming the active window refreshes the toolbar's row count.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updateCount();
    if (event->type() == QEvent::WindowStateChange)
        layoutWindow();
}

bool fFileDownload::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on panel 2 counts; the event is still passed on to the base
    // class, not consumed.
    if (watched == m_panels[1] && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            statusPanelClicked(2);
    }
    return QMainWindow::eventFilter(watched, event);
}

void fFileDownload::statusPanelClicked(int panel)
{
    if (panel != 2)
        return;
    const QString text = m_panels[1]->text();
    // An empty panel does nothing; otherwise the whole text goes to the browser opener, which
    // tests can replace.
    if (!text.isEmpty())
        m_openInBrowser(text);
}

void fFileDownload::closeEvent(QCloseEvent *event)
{
    // Set by the exit stopper or an earlier accepted close, so the window goes without saving or
    // asking again.
    if (m_closed) {
        event->accept();
        return;
    }
    const DownloadContext &context = m_scheduler->context();
    // Policy and mode are written before the question, so even a cancelled close stores them.
    StoreDuplicatePolicy(context.policy());
    WriteSetting(Keys::DownloadMode, QString::number(m_scheduler->downloadMode()));

    // Asks only when the run says a question is needed; declining ignores the event and the window
    // stays open.
    if (m_run->closeNeedsQuestion() && !prompter().ask(tr(CloseQuestionText.toUtf8().constData()))) {
        event->ignore();
        return;
    }
    m_closed = true;
    // The list is saved while rows still show their running state, before the scheduler stops
    // them.
    m_keptList->saveNow();
    m_list->disconnect(m_keptList); // what the stop changes is not kept
    m_scheduler->close();
    SaveWindowPlacement(this);
    WriteSetting(Keys::ThreadPosition, QString::number(m_toolbar->threadsBox()->currentIndex()));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    event->accept();
    // Reported only after the event was accepted, once the window is going for certain.
    MainWindows::instance().mainWindowClosed(FormNames::Download);
}
