/*
 * Builds and runs the search window: a web pane above a draggable splitter bar and a list pane
 * below, whose buttons harvest result pages into a PatentList, export it and start analysis runs.
 * The constructor creates the list, two web panes and the collector and analyser that work on
 * them, then builds widgets, menus and status bar and wires signals back to labels and buttons.
 * Layout is recomputed in twips on each resize, window-state change and splitter release. A run
 * counter and a closed flag let closeEvent put off deleting the window until handlers still on the
 * stack return.
 */
#include "search/searchwindow.h"

#include "app/apptitle.h"
#include "app/formregistry.h"
#include "app/launcher.h"
#include "app/listhelpers.h"
#include "app/mainwindows.h"
#include "app/optionsdialog.h"
#include "app/prompter.h"
#include "app/runtimesettings.h"
#include "app/savefolderdialog.h"
#include "app/shell.h"
#include "search/analyser.h"
#include "search/browserpane.h"
#include "search/collection.h"
#include "search/eventwait.h"
#include "search/handoff.h"
#include "search/harvester.h"
#include "search/patentlist.h"
#include "search/patentlistcommands.h"
#include "search/searchhost.h"
#include "search/searchlayout.h"
#include "search/searchsettings.h"
#include "search/splitterbar.h"
#include "search/webenginepane.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
// A function-local static shared by every window; buildMenus reads it once to enable the two cache
// actions, so commands set afterwards do not enable them.
fPatentWebEuropean::CacheCommands &cacheCommands()
{
    static fPatentWebEuropean::CacheCommands commands;
    return commands;
}

template<typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Each value is divided on its own and truncated: an x of 20 twips becomes 1 pixel and a width of
// 300 becomes 20.
QRect toPixels(const QRect &twips)
{
    return {TwipsToPixels(twips.x()), TwipsToPixels(twips.y()), TwipsToPixels(twips.width()),
            TwipsToPixels(twips.height())};
}

// The runs of spaces leave blanks that layoutListPane covers with the two combo boxes.
const QString TimeoutCaption = QStringLiteral("分析超时设置：         秒 （如果网速太慢，请把数字调大一点）");
const QString DelayCaption = QStringLiteral("限速延时：           秒");
const QString CollectCaption = QStringLiteral("加入全部到列表");
const QString StopCollectCaption = QStringLiteral("停止加入全部");
}

void fPatentWebEuropean::setCacheCommands(CacheCommands commands)
{
    cacheCommands() = std::move(commands);
}

// Each helper is built from objects created before it in the list: the counter watches m_web1, the
// collector fills m_patents from m_web1, and the analyser works on m_web2 and m_patents.
fPatentWebEuropean::fPatentWebEuropean(QWidget *parent)
    : QMainWindow(parent)
    , m_patents(new PatentList(this))
    , m_web1(new WebEnginePane(this))
    , m_web2(new WebEnginePane(this))
    , m_web1Count(new CompletionCounter(m_web1, this))
    , m_collector(new PageCollector(m_web1, m_web1Count, m_patents, this))
    , m_analyser(new PatentAnalyser(m_web2, m_patents, this))
{
    setObjectName(FormNames::Search);
    setWindowTitle(QStringLiteral("欧洲专利检索分析－") + AppTitle());
    setMinimumSize(TwipsToPixels(MinimumWindowWidthTwips), TwipsToPixels(MinimumWindowHeightTwips));

    auto *central = new QWidget(this);
    setCentralWidget(central);
    PicPanWeb = named(new QWidget(central), "PicPanWeb");
    Web1 = named(new QWebEngineView(PicPanWeb), "Web1");
    // The view displays the page held by m_web1, so navigation goes through the pane.
    Web1->setPage(m_web1->page());
    PicBar = named(new SplitterBar(central), "PicBar");
    // A y of -1 pixel is -15 twips, above the web pane's top of 0, so the first layoutWindow moves
    // the bar to 4/5 of the height.
    PicBar->move(0, -1); // settles at 4/5 of the height on the first layout
    PicPanList = named(new QWidget(central), "PicPanList");
    buildListPane();
    buildMenus();

    auto *panel1 = new QLabel(this);
    m_statusText = named(new QLabel(this), "StatusText");
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(panel1);
    statusBar()->addWidget(m_statusText, 1);

    // Window start.
    Combo1->addItems(AnalysisTimeoutChoices());
    Combo1->setCurrentIndex(DefaultAnalysisTimeoutPosition);
    // The stored position, already checked against the list, replaces the one set just before.
    Combo1->setCurrentIndex(StoredAnalysisTimeoutPosition());
    Combo2->addItems(RateLimitDelayChoices());
    Combo2->setCurrentIndex(1);
    Combo2->setCurrentIndex(StoredRateLimitDelayPosition());
    PicBar->raise();
    // Both panes are silenced and start blank; the start page loads later from the event loop.
    m_web1->setSilent(true);
    m_web2->setSilent(true);
    m_web1->navigate(QStringLiteral("about:blank"));
    m_web2->navigate(QStringLiteral("about:blank"));

    connect(m_web1, &BrowserPane::statusTextChanged, m_statusText, &QLabel::setText);
    // Only addresses IsAddressForPane accepts are opened, and in the same pane; any other is
    // dropped.
    connect(m_web1, &BrowserPane::newWindowRequested, this, [this](const QString &address) {
        if (IsAddressForPane(address))
            m_web1->navigate(address.trimmed());
    });
    // Label5 shows m_web1's completion count and Label4 the analyser's.
    connect(m_web1Count, &CompletionCounter::changed, this, [this](int count) { Label5->setText(QString::number(count)); });
    connect(m_analyser->counter(), &CompletionCounter::changed, this,
            [this](int count) { Label4->setText(QString::number(count)); });
    // Both countChanged and harvested refresh the row count in Label1.
    connect(m_patents, &PatentList::countChanged, this, &fPatentWebEuropean::updateRowCount);
    connect(m_collector, &PageCollector::runningChanged, this, &fPatentWebEuropean::setCollecting);
    connect(m_collector, &PageCollector::harvested, this, &fPatentWebEuropean::updateRowCount);
    connect(m_analyser, &PatentAnalyser::runStarted, this, [this] { showAnalysisProgress(true); });
    connect(m_analyser, &PatentAnalyser::progress, this, [this](const QString &text) {
        Label11->setText(text);
        // repaint paints the progress text immediately instead of waiting for a queued update.
        Label11->repaint();
    });
    connect(m_analyser, &PatentAnalyser::runFinished, this, &fPatentWebEuropean::runFinished);
    // The analyser gets its save folder through this callback; when the dialog is cancelled,
    // Runtime().saveFolderCancelled is set and no folder is returned.
    m_analyser->askSaveFolder = [this]() -> std::optional<QString> {
        fSeleFileSavePath::ask(this);
        if (Runtime().saveFolderCancelled)
            return std::nullopt;
        return Runtime().saveFolder;
    };
    m_analyser->downloadList = [] { return &DownloadListForHandOff(); };
    connect(PicBar, &SplitterBar::released, this, &fPatentWebEuropean::layoutWindow);

    setWindowState(Qt::WindowMaximized);
    // Queued with a zero delay, so the start page opens after the constructor has returned.
    QTimer::singleShot(0, this, &fPatentWebEuropean::openStartPage);
}

fPatentWebEuropean::~fPatentWebEuropean()
{
    // The view goes before the page it shows.
    delete Web1;
}

void fPatentWebEuropean::buildListPane()
{
    // Each button is 1800 by 420 twips, 120 by 28 pixels.
    auto button = [this](const QString &caption, const char *name) {
        auto *b = named(new QPushButton(caption, PicPanList), name);
        b->resize(TwipsToPixels(1800), TwipsToPixels(420));
        return b;
    };
    Command9 = button(QStringLiteral("加入本页到列表"), "Command9");
    Command4 = button(CollectCaption, "Command4");
    Command7 = button(QStringLiteral("导出数据..."), "Command7");
    Command2 = button(QStringLiteral("分析下载"), "Command2");
    connect(Command9, &QPushButton::clicked, this, &fPatentWebEuropean::addThisPage);
    connect(Command4, &QPushButton::clicked, this, &fPatentWebEuropean::addAllPages);
    connect(Command7, &QPushButton::clicked, this, [this] { ExportPatentList(*m_patents); });
    connect(Command2, &QPushButton::clicked, this, &fPatentWebEuropean::analyseDownloads);

    Label5 = named(new QLabel(QStringLiteral("0"), PicPanList), "Label5");
    Label4 = named(new QLabel(QStringLiteral("0"), PicPanList), "Label4");
    Label2 = named(new QLabel(QStringLiteral("待下载列表："), PicPanList), "Label2");
    Label1 = named(new QLabel(QStringLiteral("0"), PicPanList), "Label1");
    m_timeoutLabel = named(new QLabel(TimeoutCaption, PicPanList), "TimeoutLabel");
    Combo1 = named(new QComboBox(PicPanList), "Combo1");
    m_delayLabel = named(new QLabel(DelayCaption, PicPanList), "DelayLabel");
    Combo2 = named(new QComboBox(PicPanList), "Combo2");
    m_hintLabel = named(new QLabel(QStringLiteral("【下载方式请选方式二】"), PicPanList), "HintLabel");
    m_hintLabel->setStyleSheet(QStringLiteral("color: rgb(255, 128, 0);"));

    ListView1 = named(new QTreeView(PicPanList), "ListView1");
    ListView1->setModel(m_patents);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setToolTip(QStringLiteral("双击鼠标：浏览选中专利"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Column widths come from the list's twip widths, converted to pixels.
    for (int column = 0; column < PatentList::ColumnCount; ++column)
        ListView1->setColumnWidth(column, TwipsToPixels(PatentList::columnWidthTwips(column)));
    PaintListStripes(ListView1, false, 13);
    // The view's selection is copied into each row's selected flag, which ClearRule::Selected
    // reads. Deselected rows are cleared before selected ones are set, and since indexes come one
    // per column, each row is set once per column.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                for (const QModelIndex &index : deselected.indexes())
                    m_patents->setSelected(index.row(), false);
                for (const QModelIndex &index : selected.indexes())
                    m_patents->setSelected(index.row(), true);
            });
    // A double-click opens the chosen row's detail page in the browser, through browsePatent.
    connect(ListView1, &QTreeView::doubleClicked, this, &fPatentWebEuropean::browsePatent);

    // The progress frame has a red background, a white centered label and a stop button; it stays
    // hidden until a run starts.
    PicPanPrograss = named(new QFrame(PicPanList), "PicPanPrograss");
    PicPanPrograss->setAutoFillBackground(true);
    QPalette red = PicPanPrograss->palette();
    red.setColor(QPalette::Window, Qt::red);
    PicPanPrograss->setPalette(red);
    Label11 = named(new QLabel(PicPanPrograss), "Label11");
    QFont songti(QStringLiteral("宋体"));
    songti.setPointSizeF(10.5);
    Label11->setFont(songti);
    Label11->setStyleSheet(QStringLiteral("color: white;"));
    Label11->setAlignment(Qt::AlignCenter);
    Command5 = named(new QPushButton(QStringLiteral("停止"), PicPanPrograss), "Command5");
    // The stop button stops only the analyser, not the collector.
    connect(Command5, &QPushButton::clicked, m_analyser, &PatentAnalyser::stop);
    auto *progressLayout = new QVBoxLayout(PicPanPrograss);
    progressLayout->addWidget(Label11);
    progressLayout->addWidget(Command5, 0, Qt::AlignHCenter);
    // Fixed size; layoutListPane centers it in the list pane.
    PicPanPrograss->resize(420, 90);
    PicPanPrograss->hide();
}

void fPatentWebEuropean::buildMenus()
{
    QMenu *browse = menuBar()->addMenu(QStringLiteral("浏览(&B)"));
    browse->addAction(QStringLiteral("打开欧洲专利局网"), this, &fPatentWebEuropean::openStartPage);
    browse->addAction(QStringLiteral("打开指定网址"), this, &fPatentWebEuropean::openAddress);
    browse->addSeparator();
    browse->addAction(QStringLiteral("后退"), this, [this] { m_web1->goBack(); });
    browse->addAction(QStringLiteral("前进"), this, [this] { m_web1->goForward(); });
    browse->addSeparator();
    browse->addAction(QStringLiteral("关闭本窗口"), this, &QWidget::close);

    m_clearMenu = menuBar()->addMenu(QStringLiteral("清除(&C)"));
    // clearRows takes the ClearRule as an int; -1 stands for "清空全部".
    m_clearMenu->addAction(QStringLiteral("清除选中项"), this, [this] { clearRows(int(ClearRule::Selected)); });
    m_clearMenu->addAction(QStringLiteral("清除分析成功项"), this, [this] { clearRows(int(ClearRule::Successful)); });
    m_clearMenu->addAction(QStringLiteral("清除专利名称含指定字符项"), this,
                           [this] { clearRows(int(ClearRule::TitleContains)); });
    m_clearMenu->addAction(QStringLiteral("清除专利名称不含指定字符项"), this,
                           [this] { clearRows(int(ClearRule::TitleLacks)); });
    m_clearMenu->addAction(QStringLiteral("清空全部"), this, [this] { clearRows(-1); });
    // A right-click in the list pops up the same clear menu at the cursor.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this] { m_clearMenu->popup(QCursor::pos()); });

    QMenu *tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    tools->addAction(QStringLiteral("设置"), this, [this] {
        fOption dialog(this);
        dialog.exec();
    });
    tools->addAction(QStringLiteral("打开文件下载窗口"), this,
                     [] { MainWindows::instance().show(FormNames::Download)->setFocus(); });
    tools->addAction(QStringLiteral("PDF文件合并"), this, [] { MainWindows::instance().show(FormNames::Merge); });
    tools->addSeparator();
    // Each action also checks its command again when triggered.
    QAction *viewCache = tools->addAction(QStringLiteral("查看IE浏览器缓存"), this, [this] {
        if (cacheCommands().view)
            cacheCommands().view(this);
    });
    QAction *clearCache = tools->addAction(QStringLiteral("清空IE浏览器缓存"), this, [this] {
        if (cacheCommands().clear)
            cacheCommands().clear(this);
    });
    // The cache actions are enabled only if their command was set before this window built its
    // menus.
    viewCache->setEnabled(bool(cacheCommands().view));
    clearCache->setEnabled(bool(cacheCommands().clear));

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("关于(&A)"), this,
                    [] { prompter().info(AppTitle() + QLatin1Char('\n') + fCover::versionText()); });

    // "加入": only ever the pop-up of "分析下载".
    m_joinMenu = new QMenu(QStringLiteral("加入"), this);
    m_joinMenu->setObjectName(QStringLiteral("JoinMenu"));
    // Five choices, each starting an analysis of that selection of rows.
    for (const AnalysisSelection selection : {AnalysisSelection::Unanalysed, AnalysisSelection::Selected,
                                              AnalysisSelection::Failed, AnalysisSelection::NoPdf, AnalysisSelection::All})
        m_joinMenu->addAction(AnalysisSelectionCaption(selection), this, [this, selection] { runAnalysis(selection); });
}

void fPatentWebEuropean::openStartPage()
{
    // The counter is reset before each new navigation, so Label5 counts from that page on.
    m_web1Count->reset();
    m_web1->navigate(SearchStartPage());
}

void fPatentWebEuropean::openAddress()
{
    const std::optional<QString> answer = prompter().input(QStringLiteral("请输入网址："));
    // A cancelled prompt and a blank answer are treated alike: nothing is opened.
    const QString address = answer ? answer->trimmed() : QString();
    if (address.isEmpty())
        return;
    m_web1Count->reset();
    m_web1->navigate(address);
}

void fPatentWebEuropean::addThisPage()
{
    // Harvests the page now shown in m_web1 into the list, then refreshes the count and widths.
    HarvestResultPage(m_web1, *m_patents);
    updateRowCount();
    AutoSizeListColumns(ListView1);
}

void fPatentWebEuropean::addAllPages()
{
    // The same button starts and stops: while a collection runs, a click stops it.
    if (m_collector->isRunning()) {
        m_collector->stop();
        AutoSizeListColumns(ListView1);
        return;
    }
    // m_runs counts handlers still on the stack; while one is, closeEvent only marks the window
    // closed, and the last handler to leave deletes it here.
    ++m_runs;
    // The time-out and delay are read from the boxes when the run starts.
    m_collector->timeoutSeconds = Combo1->currentText().toInt();
    m_collector->delaySeconds = Combo2->currentText().toInt();
    m_collector->run();
    AutoSizeListColumns(ListView1);
    if (--m_runs == 0 && m_closed)
        deleteLater();
}

void fPatentWebEuropean::analyseDownloads()
{
    ++m_runs;
    // The button stays disabled while the analysis or the join menu is open, so it cannot be
    // started twice from here.
    Command2->setEnabled(false);
    if (!m_patents->isEmpty()) {
        // With no selection every row is analysed; with one, the join menu chooses which rows.
        const bool anySelected = ListView1->selectionModel()->hasSelection();
        if (!anySelected)
            runAnalysis(AnalysisSelection::All);
        else
            m_joinMenu->exec(QCursor::pos());
    }
    Command2->setEnabled(true);
    if (--m_runs == 0 && m_closed)
        deleteLater();
}

void fPatentWebEuropean::runAnalysis(AnalysisSelection selection)
{
    ++m_runs;
    m_analyser->timeoutSeconds = Combo1->currentText().toInt();
    m_analyser->delaySeconds = Combo2->currentText().toInt();
    m_analyser->run(selection);
    if (--m_runs == 0 && m_closed)
        deleteLater();
}

void fPatentWebEuropean::browsePatent()
{
    if (m_patents->isEmpty())
        return;
    const QModelIndex current = ListView1->currentIndex();
    int row = -1;
    // The current row is used if it is selected; otherwise the first selected row; with no
    // selection nothing opens.
    if (current.isValid() && ListView1->selectionModel()->isRowSelected(current.row(), {}))
        row = current.row();
    else if (!ListView1->selectionModel()->selectedRows().isEmpty())
        row = ListView1->selectionModel()->selectedRows().first().row();
    if (row >= 0)
        OpenUrlInBrowser(m_patents->at(row).detailUrl);
}

void fPatentWebEuropean::clearRows(int rule)
{
    // Updates are off during removal so the view repaints once when they come back on.
    ListView1->setUpdatesEnabled(false);
    if (rule < 0)
        ClearAllPatentRowsAsking(*m_patents);
    else
        ClearPatentRowsAsking(*m_patents, ClearRule(rule));
    ListView1->setUpdatesEnabled(true);
    // The count is refreshed even when nothing was removed or the prompt was cancelled.
    updateRowCount();
}

void fPatentWebEuropean::updateRowCount()
{
    Label1->setText(QString::number(m_patents->count()));
}

void fPatentWebEuropean::setCollecting(bool collecting)
{
    // The collect button shows its stop caption and turns red while a collection runs.
    Command4->setText(collecting ? StopCollectCaption : CollectCaption);
    Command4->setStyleSheet(collecting ? QStringLiteral("background-color: red;") : QString());
}

void fPatentWebEuropean::showAnalysisProgress(bool shown)
{
    if (shown) {
        // The list pane is laid out first, so the hidden panel is centered for the current size
        // before it shows.
        layoutListPane();
        PicPanPrograss->show();
        PicPanPrograss->raise();
    } else {
        PicPanPrograss->hide();
    }
}

void fPatentWebEuropean::runFinished()
{
    showAnalysisProgress(false);
    // After each run the download window is shown.
    bringUpDownloadWindow();
}

void fPatentWebEuropean::bringUpDownloadWindow()
{
    // A hidden download window is shown; a minimised one is maximised instead of restored.
    QWidget *downloads = MainWindows::instance().window(FormNames::Download);
    downloads->update();
    if (!downloads->isVisible())
        downloads->show();
    if (downloads->isMinimized())
        downloads->setWindowState((downloads->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void fPatentWebEuropean::closeEvent(QCloseEvent *event)
{
    // Both runs are asked to stop and the box positions stored before pending events are processed
    // and the close accepted.
    m_collector->stop();
    m_analyser->stop();
    StoreSearchWindowPositions(Combo1->currentIndex(), Combo2->currentIndex());
    ProcessPendingEvents();
    event->accept();
    // A second close event only repeats the steps above.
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
    layoutWindow();
}

void fPatentWebEuropean::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layoutWindow();
}

void fPatentWebEuropean::layoutWindow()
{
    // A minimised window or one without a central widget keeps its current layout.
    if (isMinimized() || !centralWidget())
        return;
    // The outer frame size in twips: 1200 by 800 pixels gives 18000 by 12000.
    const QSize outer(PixelsToTwips(frameGeometry().width()), PixelsToTwips(frameGeometry().height()));
    // The bar's own position is kept unless it is out of range, when it moves to 4/5 of the
    // height.
    const int top = SettledSplitterTop(PixelsToTwips(PicBar->y()), outer.height(), PixelsToTwips(PicPanWeb->y()));
    const SearchPaneGeometry panes = ComputeSearchPanes(outer, PixelsToTwips(centralWidget()->height()), top);
    PicBar->setGeometry(toPixels(panes.bar));
    PicPanWeb->setGeometry(toPixels(panes.webPane));
    PicPanList->setGeometry(toPixels(panes.listPane));
    layoutWebPane();
    layoutListPane();
    // The stripes are repainted for the new size.
    PaintListStripes(ListView1, false, 13);
}

void fPatentWebEuropean::layoutWebPane()
{
    // A 20-twip margin, 1 pixel, is left on the right and bottom of the web view.
    const int margin = TwipsToPixels(20);
    Web1->setGeometry(0, 0, qMax(0, PicPanWeb->width() - margin), qMax(0, PicPanWeb->height() - margin));
}

void fPatentWebEuropean::layoutListPane()
{
    const int gap = 4;
    int x = gap;
    const int rowHeight = Combo1->sizeHint().height();
    // Each widget takes the next slot of the top row; x moves on by its width plus the gap.
    auto place = [&](QWidget *widget, int width) {
        widget->setGeometry(x, gap, width, rowHeight);
        x += width + gap;
    };
    place(Label5, 28);
    place(Label4, 28);
    place(Label2, Label2->sizeHint().width());
    place(Label1, 48);
    // The boxes sit in the blanks of their captions.
    auto placeInCaption = [&](QLabel *caption, QComboBox *box, const QString &before) {
        const int start = x;
        place(caption, caption->sizeHint().width());
        // The box starts where the caption's text before the blank ends and is at least 52 pixels,
        // or nine spaces, wide; raise keeps it above its caption.
        const int blankStart = start + caption->fontMetrics().horizontalAdvance(before);
        box->setGeometry(blankStart, gap, qMax(52, caption->fontMetrics().horizontalAdvance(QStringLiteral("         "))),
                         rowHeight);
        box->raise();
    };
    placeInCaption(m_timeoutLabel, Combo1, QStringLiteral("分析超时设置："));
    placeInCaption(m_delayLabel, Combo2, QStringLiteral("限速延时："));
    place(m_hintLabel, m_hintLabel->sizeHint().width());

    // The four buttons stack below the top row, each a gap below the last.
    const int top = gap * 2 + rowHeight;
    int y = top;
    for (QPushButton *button : {Command9, Command4, Command7, Command2}) {
        button->move(gap, y);
        y += button->height() + gap;
    }
    // The list view sits right of the buttons and ends 50 twips, 3 pixels, short of the pane's
    // right and bottom edges.
    const int left = gap * 2 + Command9->width();
    const int edge = TwipsToPixels(50);
    ListView1->setGeometry(left, top, qMax(0, PicPanList->width() - edge - left),
                           qMax(0, PicPanList->height() - edge - top));
    // Centered in the list pane; a pane narrower than the panel gives a negative offset.
    PicPanPrograss->move((PicPanList->width() - PicPanPrograss->width()) / 2,
                         (PicPanList->height() - PicPanPrograss->height()) / 2);
}
