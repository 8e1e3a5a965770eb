#include "search/ui/searchwindow.h"

#include "ui/aboutbox.h"
#include "base/apptitle.h"
#include "base/eventwait.h"
#include "base/exitpath.h"
#include "ui/formregistry.h"
#include "ui/listhelpers.h"
#include "ui/mainwindows.h"
#include "ui/maximise.h"
#include "ui/optionsdialog.h"
#include "base/prompter.h"
#include "base/runtimesettings.h"
#include "ui/languagemenu.h"
#include "base/settingskeys.h"
#include "search/ui/savefolderdialog.h"
#include "ui/desktop.h"
#include "base/showntext.h"
#include "browser/browserpane.h"
#include "browser/webengine/webenginepane.h"
#include "search/analyser.h"
#include "search/collection.h"
#include "search/familyfilter.h"
#include "search/handoff.h"
#include "search/harvester.h"
#include "search/opsaccount.h"
#include "search/ui/opsaccountdialog.h"
#include "search/opsbiblio.h"
#include "search/ui/opssearchdialog.h"
#include "search/opssession.h"
#include "search/patentlist.h"
#include "search/patentlistcommands.h"
#include "search/patentlistsession.h"
#include "search/searchhost.h"
#include "search/searchlayout.h"
#include "search/searchsettings.h"
#include "search/searchwindowparts.h"
#include "search/ui/splitterbar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>

namespace {
fPatentWebEuropean::CacheCommands &cacheCommands()
{
    static fPatentWebEuropean::CacheCommands commands;
    return commands;
}

const char *const StopCollectCaption = QT_TRANSLATE_NOOP("fPatentWebEuropean", "停止加入全部");
}

void fPatentWebEuropean::setCacheCommands(CacheCommands commands)
{
    cacheCommands() = std::move(commands);
}

fPatentWebEuropean::fPatentWebEuropean(PatentList &patents, std::function<DownloadList *()> handOffTarget,
                                       QWidget *parent)
    : QMainWindow(parent)
    , m_patents(&patents)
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
    Combo1->setCurrentIndex(StoredAnalysisTimeoutPosition());
    Combo2->addItems(RateLimitDelayChoices());
    Combo2->setCurrentIndex(1);
    Combo2->setCurrentIndex(StoredRateLimitDelayPosition());
    PicBar->raise();
    m_web1->setSilent(true);
    m_web2->setSilent(true);
    m_web1->navigate(QStringLiteral("about:blank"));
    m_web2->navigate(QStringLiteral("about:blank"));

    connect(m_web1, &BrowserPane::statusTextChanged, m_statusText, &QLabel::setText);
    connect(m_web1, &BrowserPane::newWindowRequested, this, [this](const QString &address) {
        if (IsAddressForPane(address))
            m_web1->navigate(address.trimmed());
    });
    connect(m_web1Count, &CompletionCounter::changed, this, [this](int count) { Label5->setText(QString::number(count)); });
    connect(m_analyser->counter(), &CompletionCounter::changed, this,
            [this](int count) { Label4->setText(QString::number(count)); });
    connect(m_patents, &PatentList::countChanged, this, &fPatentWebEuropean::updateRowCount);
    connect(m_collector, &PageCollector::runningChanged, this, &fPatentWebEuropean::setCollecting);
    connect(m_collector, &PageCollector::harvested, this, &fPatentWebEuropean::updateRowCount);
    connect(m_analyser, &PatentAnalyser::runStarted, this, [this] { showAnalysisProgress(true); });
    connect(m_analyser, &PatentAnalyser::progress, this, [this](const QString &text) {
        showProgressText(text);
        Label11->repaint();
    });
    connect(m_analyser, &PatentAnalyser::runFinished, this, &fPatentWebEuropean::runFinished);
    m_analyser->askSaveFolder = [this]() -> std::optional<QString> {
        fSeleFileSavePath::ask(this);
        if (Runtime().saveFolderCancelled)
            return std::nullopt;
        return Runtime().saveFolder;
    };
    m_analyser->downloadList = std::move(handOffTarget);
    startListSession();
    // The stored OPS account, so OPS rows can be analysed without opening its dialog.
    OpsAccount::LoadStored(this, [](bool) {});
    connect(PicBar, &SplitterBar::released, this, &fPatentWebEuropean::layoutWindow);

    // The splitter's place before the first layout: half the screen's height,
    // so the list pane keeps a good share once the window fills the screen
    // (the layout moves it only when it leaves the window).
    if (const QScreen *shown = screen())
        PicBar->move(PicBar->x(), shown->availableGeometry().height() / 2);
    MaximiseWithScreenGeometry(this);
    QTimer::singleShot(0, this, &fPatentWebEuropean::openStartPage);
}

void fPatentWebEuropean::startListSession()
{
    m_listSession = new PatentListSession(*m_patents, PatentListSession::defaultPath(), this);
    connect(m_listSession, &PatentListSession::statusMessage, m_statusText, &QLabel::setText);
    if (ReadSetting(Keys::RestorePatentList) != QLatin1String("0") && m_listSession->restore() > 0) {
        // Sized as after a harvest, once the window has its size.
        QTimer::singleShot(0, this, &fPatentWebEuropean::sizeListColumns);
    }
    updateRowCount();
    m_listSession->watch();
    ExitPath::addKeeper(this, [this] { m_listSession->saveNow(); });
}

fPatentWebEuropean::~fPatentWebEuropean()
{
    // The view goes before the page it shows.
    delete Web1;
}

void fPatentWebEuropean::buildMenus()
{
    QMenu *browse = menuBar()->addMenu(tr("浏览(&B)"));
    browse->addAction(tr("打开欧洲专利局网"), this, &fPatentWebEuropean::openStartPage);
    browse->addAction(tr("打开指定网址"), this, &fPatentWebEuropean::openAddress);
    browse->addSeparator();
    browse->addAction(tr("后退"), this, [this] { m_web1->goBack(); });
    browse->addAction(tr("前进"), this, [this] { m_web1->goForward(); });
    browse->addSeparator();
    browse->addAction(tr("关闭本窗口"), this, &QWidget::close);

    m_clearMenu = menuBar()->addMenu(tr("清除(&C)"));
    m_clearMenu->addAction(tr("清除选中项"), this, [this] { clearRows(int(ClearRule::Selected)); });
    m_clearMenu->addAction(tr("清除分析成功项"), this, [this] { clearRows(int(ClearRule::Successful)); });
    m_clearMenu->addAction(tr("清除专利名称含指定字符项"), this,
                           [this] { clearRows(int(ClearRule::TitleContains)); });
    m_clearMenu->addAction(tr("清除专利名称不含指定字符项"), this,
                           [this] { clearRows(int(ClearRule::TitleLacks)); });
    m_clearMenu->addAction(tr("清空全部"), this, [this] { clearRows(-1); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this] { m_clearMenu->popup(QCursor::pos()); });

    QMenu *tools = menuBar()->addMenu(tr("工具(&T)"));
    tools->addAction(tr("设置"), this, [this] {
        fOption dialog(this);
        dialog.exec();
    });
    tools->addAction(tr("打开文件下载窗口"), this,
                     [] { MainWindows::instance().show(FormNames::Download)->setFocus(); });
    tools->addAction(tr("PDF文件合并"), this, [] { MainWindows::instance().show(FormNames::Merge); });
    tools->addSeparator();
    QAction *viewCache = tools->addAction(tr("查看IE浏览器缓存"), this, [this] {
        if (cacheCommands().view)
            cacheCommands().view(this);
    });
    QAction *clearCache = tools->addAction(tr("清空IE浏览器缓存"), this, [this] {
        if (cacheCommands().clear)
            cacheCommands().clear(this);
    });
    viewCache->setEnabled(bool(cacheCommands().view));
    clearCache->setEnabled(bool(cacheCommands().clear));
    // The Open Patent Services source, beside the web pages.
    tools->addSeparator();
    tools->addAction(tr("OPS检索(&O)..."), this, [this] {
        OpsSearchDialog dialog(m_patents, this);
        dialog.exec();
    });
    tools->addAction(tr("OPS帐号设置..."), this, [this] {
        OpsAccountDialog dialog(this);
        dialog.exec();
    });
    QAction *onePerFamily = tools->addAction(tr("每个同族只保留一个"), this, [this] {
        const int removed = KeepOnePerFamily(*m_patents, FamilyAuthoritiesFromSettings());
        m_statusText->setText(ShownText("FamilyFilter", OnePerFamilyText).arg(removed));
    });
    onePerFamily->setObjectName(QStringLiteral("menuOnePerFamily"));
    tools->addSeparator();
    QAction *fullText = tools->addAction(tr("同时获取全文（权利要求书和说明书）"));
    fullText->setObjectName(QStringLiteral("menuAnalyseFullText"));
    fullText->setCheckable(true);
    fullText->setChecked(ReadSetting(Keys::AnalyseFullText) == QLatin1String("1"));
    connect(fullText, &QAction::toggled, this, [](bool on) {
        WriteSetting(Keys::AnalyseFullText, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    QAction *restoreList = tools->addAction(tr("启动时恢复上次的专利列表"));
    restoreList->setObjectName(QStringLiteral("menuRestorePatentList"));
    restoreList->setCheckable(true);
    restoreList->setChecked(ReadSetting(Keys::RestorePatentList) != QLatin1String("0"));
    connect(restoreList, &QAction::toggled, this, [](bool on) {
        WriteSetting(Keys::RestorePatentList, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    tools->addSeparator();
    AddLanguageMenu(tools);

    QMenu *help = menuBar()->addMenu(tr("帮助(&H)"));
    help->addAction(tr("关于(&A)"), this, [this] { ShowAboutBox(this); });

    // "加入": only ever the pop-up of "分析下载".
    m_joinMenu = new QMenu(tr("加入"), this);
    m_joinMenu->setObjectName(QStringLiteral("JoinMenu"));
    for (const AnalysisSelection selection : {AnalysisSelection::Unanalysed, AnalysisSelection::Selected,
                                              AnalysisSelection::Failed, AnalysisSelection::NoPdf, AnalysisSelection::All})
        m_joinMenu->addAction(AnalysisSelectionCaption(selection), this, [this, selection] { runAnalysis(selection); });
}

void fPatentWebEuropean::openStartPage()
{
    m_web1Count->reset();
    m_web1->navigate(SearchStartPage());
}

void fPatentWebEuropean::openAddress()
{
    const std::optional<QString> answer = prompter().input(tr("请输入网址："));
    const QString address = answer ? answer->trimmed() : QString();
    if (address.isEmpty())
        return;
    m_web1Count->reset();
    m_web1->navigate(address);
}

void fPatentWebEuropean::sizeListColumns()
{
    AutoSizeListColumns(ListView1);
    // A long title gives way, so the number and the analysis status stay in view.
    CapColumnWidth(ListView1, PatentList::TitleColumn, 0.4);
}

void fPatentWebEuropean::addThisPage()
{
    HarvestResultPage(m_web1, *m_patents);
    updateRowCount();
    sizeListColumns();
}

void fPatentWebEuropean::addAllPages()
{
    if (m_collector->isRunning()) {
        m_collector->stop();
        sizeListColumns();
        return;
    }
    ++m_runs;
    m_collector->timeoutSeconds = Combo1->currentText().toInt();
    m_collector->delaySeconds = Combo2->currentText().toInt();
    m_collector->run();
    sizeListColumns();
    if (--m_runs == 0 && m_closed)
        deleteLater();
}

void fPatentWebEuropean::analyseDownloads()
{
    ++m_runs;
    Command2->setEnabled(false);
    if (!m_patents->isEmpty()) {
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
    m_analyser->fetchFullText = ReadSetting(Keys::AnalyseFullText) == QLatin1String("1");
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
    if (current.isValid() && ListView1->selectionModel()->isRowSelected(current.row(), {}))
        row = current.row();
    else if (!ListView1->selectionModel()->selectedRows().isEmpty())
        row = ListView1->selectionModel()->selectedRows().first().row();
    if (row < 0)
        return;
    // Rows of Open Patent Services open the patent's public page.
    const QString detailUrl = m_patents->at(row).detailUrl;
    OpenUrlInBrowser(IsOpsDetailUrl(detailUrl) ? OpsPublicPage(OpsDocIdFromDetailUrl(detailUrl)) : detailUrl);
}

void fPatentWebEuropean::clearRows(int rule)
{
    ListView1->setUpdatesEnabled(false);
    if (rule < 0)
        ClearAllPatentRowsAsking(*m_patents);
    else
        ClearPatentRowsAsking(*m_patents, ClearRule(rule));
    ListView1->setUpdatesEnabled(true);
    updateRowCount();
}

void fPatentWebEuropean::updateRowCount()
{
    Label1->setText(QString::number(m_patents->count()));
}

void fPatentWebEuropean::setCollecting(bool collecting)
{
    Command4->setText(collecting ? QCoreApplication::translate("fPatentWebEuropean", StopCollectCaption)
                                 : ShownText("fPatentWebEuropean", CollectCaption));
    Command4->setStyleSheet(collecting ? QStringLiteral("background-color: red;") : QString());
}

void fPatentWebEuropean::showAnalysisProgress(bool shown)
{
    if (shown) {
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
    bringUpDownloadWindow();
}

void fPatentWebEuropean::bringUpDownloadWindow()
{
    QWidget *downloads = MainWindows::instance().window(FormNames::Download);
    downloads->update();
    if (!downloads->isVisible())
        downloads->show();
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
    ProcessPendingEvents();
    m_listSession->saveNow();
    event->accept();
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
