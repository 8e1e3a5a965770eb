/*
 * Builds and wires the patent search window. The constructor creates the two web panes, the
 * collector that harvests result pages from the visible pane, the analyser that works in the
 * hidden one, the list pane and the menus, and then connects their signals to the count labels and
 * the progress panel. A KeptPatentList restores the patent list at start and saves it on close and
 * at exit. Closing stops both runs and stores the combo positions. Deletion waits until m_runs is
 * back to zero, so a run still on the call stack never returns into a deleted window.
 */
#include "search/ui/searchwindow.h"

#include "base/apptitle.h"
#include "base/eventwait.h"
#include "base/exitpath.h"
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "ui/maximise.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "search/ui/savefolderdialog.h"
#include "base/showntext.h"
#include "browser/browserpane.h"
#include "browser/webengine/webenginepane.h"
#include "search/analyser.h"
#include "search/collection.h"
#include "search/handoff.h"
#include "search/opsaccount.h"
#include "search/opsconnection.h"
#include "search/patentlist.h"
#include "search/keptpatentlist.h"
#include "search/searchlayout.h"
#include "search/searchsettings.h"
#include "search/searchwindowparts.h"
#include "search/ui/splitterbar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {
// Marked for translation here and translated in setCollecting, which shows it while collecting
// runs.
const char *const StopCollectCaption = QT_TRANSLATE_NOOP("fPatentWebEuropean", "停止加入全部");
}

// The initialisers rely on declaration order: m_web1 and m_web1Count exist before m_collector
// takes them, and m_web2 exists before m_analyser.
fPatentWebEuropean::fPatentWebEuropean(PatentList &patents, std::function<DownloadList *()> handOffTarget,
                                       CacheCommands cache, QWidget *parent)
    : QMainWindow(parent)
    , m_patents(&patents)
    , m_cache(std::move(cache))
    , m_web1(new WebEnginePane(this))
    , m_web2(new WebEnginePane(this))
    , m_web1Count(new CompletionCounter(m_web1, this))
    , m_collector(new PageCollector(m_web1, m_web1Count, m_patents, this))
    , m_analyser(new PatentAnalyser(m_web2, m_patents, this))
{
    setObjectName(FormNames::Search);
    setWindowTitle(tr("欧洲专利检索分析－%1").arg(ShownAppTitle()));
    setMinimumSize(TwipsToPixels(MinimumWindowWidthTwips), TwipsToPixels(MinimumWindowHeightTwips));

    auto *central = new QWidget(this);
    setCentralWidget(central);
    PicPanWeb = named(new QWidget(central), "PicPanWeb");
    Web1 = named(m_web1->newView(PicPanWeb), "Web1");
    PicBar = named(new SplitterBar(central), "PicBar");
    PicBar->move(0, -1); // settles at 4/5 of the height on the first layout
    PicPanList = named(new QWidget(central), "PicPanList");
    // The list pane must come first, because buildMenus connects ListView1's context menu and the
    // combos filled below are created there.
    buildListPane();
    buildMenus();

    auto *panel1 = new QLabel(this);
    m_statusText = named(new QLabel(this), "StatusText");
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(panel1);
    statusBar()->addWidget(m_statusText, 1);

    // Window start.
    Combo1->addItems(AnalysisTimeoutChoices());
    // The default position is set before the stored one, so it stands if the stored one does not
    // take.
    Combo1->setCurrentIndex(DefaultAnalysisTimeoutPosition);
    Combo1->setCurrentIndex(StoredAnalysisTimeoutPosition());
    Combo2->addItems(RateLimitDelayChoices());
    Combo2->setCurrentIndex(1);
    Combo2->setCurrentIndex(StoredRateLimitDelayPosition());
    // The list pane was created after the bar and would otherwise stack above it.
    PicBar->raise();
    m_web1->setSilent(true);
    m_web2->setSilent(true);
    m_web1->navigate(QStringLiteral("about:blank"));
    m_web2->navigate(QStringLiteral("about:blank"));

    connect(m_web1, &BrowserPane::statusTextChanged, m_statusText, &QLabel::setText);
    // A page's request for a new window loads in the visible pane only when IsAddressForPane
    // accepts the address; other requests are dropped.
    connect(m_web1, &BrowserPane::newWindowRequested, this, [this](const QString &address) {
        if (IsAddressForPane(address))
            m_web1->navigate(address.trimmed());
    });
    // Label5 counts page loads in the visible pane, and Label4 counts them in the analyser's pane.
    connect(m_web1Count, &CompletionCounter::changed, this,
            [this](int count) { Label5->setText(QString::number(count)); });
    connect(m_analyser->counter(), &CompletionCounter::changed, this,
            [this](int count) { Label4->setText(QString::number(count)); });
    // The row count is refreshed both when the list's count changes and after each harvest.
    connect(m_patents, &PatentList::countChanged, this, &fPatentWebEuropean::updateRowCount);
    connect(m_collector, &PageCollector::runningChanged, this, &fPatentWebEuropean::setCollecting);
    connect(m_collector, &PageCollector::harvested, this, &fPatentWebEuropean::updateRowCount);
    connect(m_analyser, &PatentAnalyser::runStarted, this, [this] { showAnalysisProgress(true); });
    connect(m_analyser, &PatentAnalyser::progress, this, [this](const QString &text) {
        showProgressText(text);
        Label11->repaint();
    });
    connect(m_analyser, &PatentAnalyser::runFinished, this, &fPatentWebEuropean::runFinished);
    // The analyser asks through this hook: the folder dialog runs, and a cancel gives nullopt
    // instead of the folder in Runtime().
    m_analyser->askSaveFolder = [this]() -> std::optional<QString> {
        fSeleFileSavePath::ask(this);
        if (Runtime().saveFolderCancelled)
            return std::nullopt;
        return Runtime().saveFolder;
    };
    m_analyser->downloadList = std::move(handOffTarget);
    // The countChanged connection above already exists, so Label1 follows the rows the restore
    // brings back.
    startKeepingList();
    // The stored OPS account, so OPS rows can be analysed without opening its dialog.
    OpsAccount::LoadStored(this, [](bool) {});
    // A released splitter relayouts both panes around its new place.
    connect(PicBar, &SplitterBar::released, this, &fPatentWebEuropean::layoutWindow);

    // The splitter's place before the first layout: half the screen's height,
    // so the list pane keeps a good share once the window fills the screen
    // (the layout moves it only when it leaves the window).
    if (const QScreen *shown = screen())
        PicBar->move(PicBar->x(), shown->availableGeometry().height() / 2);
    MaximiseWithScreenGeometry(this);
    // The start page loads from the event loop, after the constructor has returned and the window
    // is maximised.
    QTimer::singleShot(0, this, &fPatentWebEuropean::openStartPage);
}

void fPatentWebEuropean::startKeepingList()
{
    // The kept list lives at its default path. It registers an exit keeper, so it is also saved
    // when the program leaves by the exit path and not only on close.
    m_keptList = new KeptPatentList(*m_patents, KeptPatentList::defaultPath(), this);
    connect(m_keptList, &KeptPatentList::statusMessage, m_statusText, &QLabel::setText);
    // A missing setting counts as on; only "0" turns restoring off. Columns are sized only when
    // rows came back.
    if (ReadSetting(Keys::RestorePatentList) != QLatin1String("0") && m_keptList->restore() > 0) {
        // Sized as after a harvest, once the window has its size.
        QTimer::singleShot(0, this, &fPatentWebEuropean::sizeListColumns);
    }
    updateRowCount();
    // Watching starts after the restore and the count update.
    m_keptList->watch();
    ExitPath::addKeeper(this, [this] { m_keptList->saveNow(); });
}

fPatentWebEuropean::~fPatentWebEuropean()
{
    // The view goes before the page it shows.
    delete Web1;
}

void fPatentWebEuropean::updateRowCount()
{
    Label1->setText(QString::number(m_patents->count()));
}

void fPatentWebEuropean::setCollecting(bool collecting)
{
    // While collecting, the button becomes a red stop button; otherwise it gets the normal caption
    // and a cleared style.
    Command4->setText(collecting ? QCoreApplication::translate("fPatentWebEuropean", StopCollectCaption)
                                 : ShownText("fPatentWebEuropean", CollectCaption));
    Command4->setStyleSheet(collecting ? QStringLiteral("background-color: red;") : QString());
}

void fPatentWebEuropean::showAnalysisProgress(bool shown)
{
    if (shown) {
        // The list pane is laid out first; that re-fits and centres the panel for the current pane
        // size before it is shown on top.
        layoutListPane();
        PicPanPrograss->show();
        PicPanPrograss->raise();
    } else {
        PicPanPrograss->hide();
    }
}

// At the end of an analysis the panel goes and the download window comes forward to take the
// handed-over pages.
void fPatentWebEuropean::runFinished()
{
    showAnalysisProgress(false);
    bringUpDownloadWindow();
}

void fPatentWebEuropean::bringUpDownloadWindow()
{
    QWidget *downloads = MainWindows::instance().window(FormNames::Download);
    downloads->update();
    if (!downloads->isVisible())
        downloads->show();
    // A minimised download window comes back maximised, and its other state bits are kept.
    if (downloads->isMinimized())
        downloads->setWindowState((downloads->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    // In front, also when it was open already behind this window.
    downloads->raise();
    downloads->activateWindow();
}

void fPatentWebEuropean::closeEvent(QCloseEvent *event)
{
    m_collector->stop();
    m_analyser->stop();
    StoreSearchWindowPositions(Combo1->currentIndex(), Combo2->currentIndex());
    // Pending events are handled before the list is written, so the save comes after them.
    ProcessPendingEvents();
    m_keptList->saveNow();
    event->accept();
    // Each close event stops, stores and saves, but the main-window registry is told only once.
    if (m_closed)
        return;
    m_closed = true;
    MainWindows::instance().mainWindowClosed(FormNames::Search);
    // A run still on the stack deletes the window when it returns.
    if (m_runs == 0)
        deleteLater();
}

void fPatentWebEuropean::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Every size or window-state change places the panes again by hand.
    layoutWindow();
}

void fPatentWebEuropean::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layoutWindow();
}

// An empty text ends the wait. The label is cleared only if it still shows this wait's text; a
// status message set meanwhile, for example by the kept list, stays.
void fPatentWebEuropean::showOpsWait(const QString &text)
{
    // The wait's end clears only the wait's own text.
    if (!text.isEmpty())
        m_statusText->setText(text);
    else if (m_statusText->text() == m_opsWaitText)
        m_statusText->clear();
    m_opsWaitText = text;
}
