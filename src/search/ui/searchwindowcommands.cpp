/*
 * Builds the window's menus and carries out the commands behind the list-pane buttons and menu
 * entries. Collecting all pages, analysing and the join pop-up may still be on the call stack when
 * the window closes, so addAllPages, analyseDownloads and runAnalysis each raise m_runs on entry.
 * On leaving, each one deletes the window if it was closed meanwhile. Collection and analysis read
 * their timeout and delay from the texts of Combo1 and Combo2 each time they start.
 */
#include "search/ui/searchwindow.h"

#include "base/prompter.h"
#include "base/settingskeys.h"
#include "base/showntext.h"
#include "browser/webengine/webenginepane.h"
#include "search/analyser.h"
#include "search/collection.h"
#include "search/familyfilter.h"
#include "search/harvester.h"
#include "search/opsbiblio.h"
#include "search/patentlist.h"
#include "search/patentlistcommands.h"
#include "search/searchhost.h"
#include "search/ui/opsaccountdialog.h"
#include "search/ui/opssearchdialog.h"
#include "ui/aboutbox.h"
#include "ui/desktop.h"
#include "ui/formregistry.h"
#include "ui/languagemenu.h"
#include "ui/listhelpers.h"
#include "ui/mainwindows.h"
#include "ui/optionsdialog.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>

// Needs ListView1, m_analyser and m_patents, so it runs after the list pane and the logic objects
// exist.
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
    // Rules go to clearRows as ints, and -1 stands for clearing everything.
    m_clearMenu->addAction(tr("清除选中项"), this, [this] { clearRows(int(ClearRule::Selected)); });
    m_clearMenu->addAction(tr("清除分析成功项"), this, [this] { clearRows(int(ClearRule::Successful)); });
    m_clearMenu->addAction(tr("清除专利名称含指定字符项"), this, [this] { clearRows(int(ClearRule::TitleContains)); });
    m_clearMenu->addAction(tr("清除专利名称不含指定字符项"), this, [this] { clearRows(int(ClearRule::TitleLacks)); });
    m_clearMenu->addAction(tr("清空全部"), this, [this] { clearRows(-1); });
    // The list's context menu is the clear menu, shown at the cursor.
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this] { m_clearMenu->popup(QCursor::pos()); });

    QMenu *tools = menuBar()->addMenu(tr("工具(&T)"));
    tools->addAction(tr("设置"), this, [this] {
        fOption dialog(this);
        dialog.exec();
    });
    tools->addAction(tr("打开文件下载窗口"), this,
                     [] { MainWindows::instance().show(FormNames::Download)->setFocus(); });
    tools->addAction(tr("PDF文件合并"), this, [] { MainWindows::instance().show(FormNames::Merge); });
    tools->addSeparator();
    // Without the matching cache command an entry is disabled, and its handler checks again before
    // calling.
    QAction *viewCache = tools->addAction(tr("查看IE浏览器缓存"), this, [this] {
        if (m_cache.view)
            m_cache.view(this);
    });
    QAction *clearCache = tools->addAction(tr("清空IE浏览器缓存"), this, [this] {
        if (m_cache.clear)
            m_cache.clear(this);
    });
    viewCache->setEnabled(bool(m_cache.view));
    clearCache->setEnabled(bool(m_cache.clear));
    // The Open Patent Services source, beside the web pages.
    tools->addSeparator();
    tools->addAction(tr("OPS检索(&O)..."), this, [this] {
        // The dialog gets the analyser's client accessor, so OPS searches and OPS analysis ask the
        // same client.
        OpsSearchDialog dialog(m_patents, m_analyser->opsClient, this);
        dialog.exec();
    });
    tools->addAction(tr("OPS帐号设置..."), this, [this] {
        OpsAccountDialog dialog(this);
        dialog.exec();
    });
    QAction *onePerFamily = tools->addAction(tr("每个同族只保留一个"), this, [this] {
        // The status line shows how many rows KeepOnePerFamily reports as removed.
        const int removed = KeepOnePerFamily(*m_patents, FamilyAuthoritiesFromSettings());
        m_statusText->setText(ShownText("FamilyFilter", OnePerFamilyText).arg(removed));
    });
    onePerFamily->setObjectName(QStringLiteral("menuOnePerFamily"));
    tools->addSeparator();
    QAction *fullText = tools->addAction(tr("同时获取全文（权利要求书和说明书）"));
    fullText->setObjectName(QStringLiteral("menuAnalyseFullText"));
    fullText->setCheckable(true);
    // The defaults differ: full text is on only when the setting is exactly "1", while restoring
    // is on unless it is "0".
    fullText->setChecked(ReadSetting(Keys::AnalyseFullText) == QLatin1String("1"));
    connect(fullText, &QAction::toggled, this,
            [](bool on) { WriteSetting(Keys::AnalyseFullText, on ? QStringLiteral("1") : QStringLiteral("0")); });
    QAction *restoreList = tools->addAction(tr("启动时恢复上次的专利列表"));
    restoreList->setObjectName(QStringLiteral("menuRestorePatentList"));
    restoreList->setCheckable(true);
    restoreList->setChecked(ReadSetting(Keys::RestorePatentList) != QLatin1String("0"));
    connect(restoreList, &QAction::toggled, this,
            [](bool on) { WriteSetting(Keys::RestorePatentList, on ? QStringLiteral("1") : QStringLiteral("0")); });
    tools->addSeparator();
    AddLanguageMenu(tools);

    QMenu *help = menuBar()->addMenu(tr("帮助(&H)"));
    help->addAction(tr("关于(&A)"), this, [this] { ShowAboutBox(this); });

    // "加入": only ever the pop-up of "分析下载".
    m_joinMenu = new QMenu(tr("加入"), this);
    m_joinMenu->setObjectName(QStringLiteral("JoinMenu"));
    // Five pop-up entries; each one starts runAnalysis with its own selection.
    for (const AnalysisSelection selection :
         {AnalysisSelection::Unanalysed, AnalysisSelection::Selected, AnalysisSelection::Failed,
          AnalysisSelection::NoPdf, AnalysisSelection::All})
        m_joinMenu->addAction(AnalysisSelectionCaption(selection), this, [this, selection] { runAnalysis(selection); });
}

void fPatentWebEuropean::openStartPage()
{
    // The visible pane's counter restarts with each new page.
    m_web1Count->reset();
    m_web1->navigate(SearchStartPage());
}

void fPatentWebEuropean::openAddress()
{
    const std::optional<QString> answer = prompter().input(tr("请输入网址："));
    const QString address = answer ? answer->trimmed() : QString();
    // A cancelled or blank answer leaves the pane as it is.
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
    // Takes the current result page into the list, then refreshes the count and the column widths.
    HarvestResultPage(m_web1, *m_patents);
    updateRowCount();
    sizeListColumns();
}

void fPatentWebEuropean::addAllPages()
{
    // The same button stops a running collection; the run that is already on the stack then
    // returns and finishes its own bookkeeping.
    if (m_collector->isRunning()) {
        m_collector->stop();
        sizeListColumns();
        return;
    }
    ++m_runs;
    // A text that is not a number gives 0 seconds.
    m_collector->timeoutSeconds = Combo1->currentText().toInt();
    m_collector->delaySeconds = Combo2->currentText().toInt();
    m_collector->run();
    sizeListColumns();
    // Deletion waits for the last run on the stack, so a close during run() is carried out here.
    if (--m_runs == 0 && m_closed)
        deleteLater();
}

void fPatentWebEuropean::analyseDownloads()
{
    ++m_runs;
    // The button stays disabled until the analysis or the pop-up returns, so a second click cannot
    // start another run; an empty list does nothing.
    Command2->setEnabled(false);
    if (!m_patents->isEmpty()) {
        const bool anySelected = ListView1->selectionModel()->hasSelection();
        // With no selection every row is analysed. With a selection the join pop-up asks which
        // rows, and its entry calls runAnalysis, so m_runs briefly reaches 2.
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
    // The full-text choice is read again for each run, so toggling it takes effect on the next
    // analysis.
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
    // The current row counts only if it is selected; otherwise the first selected row is used, and
    // with no selection nothing opens.
    if (current.isValid() && ListView1->selectionModel()->isRowSelected(current.row(), {}))
        row = current.row();
    else if (!ListView1->selectionModel()->selectedRows().isEmpty())
        row = ListView1->selectionModel()->selectedRows().first().row();
    if (row < 0)
        return;
    // Rows of Open Patent Services open the patent's public page.
    const QString detailUrl = m_patents->at(row).detailUrl;
    // For an OPS detail address, the document id is taken from it and the service's public page
    // opens instead; other addresses open as they are.
    OpenUrlInBrowser(IsOpsDetailUrl(detailUrl) ? OpsPublicPage(OpsDocIdFromDetailUrl(detailUrl)) : detailUrl);
}

void fPatentWebEuropean::clearRows(int rule)
{
    // The view stops repainting while rows go, then the count label catches up.
    ListView1->setUpdatesEnabled(false);
    if (rule < 0)
        ClearAllPatentRowsAsking(*m_patents);
    else
        ClearPatentRowsAsking(*m_patents, ClearRule(rule));
    ListView1->setUpdatesEnabled(true);
    updateRowCount();
}
