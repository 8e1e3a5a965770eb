/*
 * Exercises the search window through its widgets, found by object name: menu and control texts,
 * the start page, settings that persist across windows, splitter and column layout, harvest and
 * analysis runs, and closing. initTestCase starts one demo service and one fixture server for the
 * whole case and registers m_launcher as the launcher; init gives each test fresh settings,
 * cleared demo faults and a hidden launcher. cleanup closes the window and any download form and
 * waits until both are gone, so every test starts with neither loaded. Modal dialogs and pop-up
 * menus that would block a click are answered by 50 ms timers that poll for them before the click.
 */
#include "base/eventwait.h"
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/settingskeys.h"
#include "browser/webengine/webenginepane.h"
#include "support/webenginetestmain.h"
#include "download/downloadlist.h"
#include "search/analyser.h"
#include "search/ui/blankcaption.h"
#include "search/collection.h"
#include "demo/demoservice.h"
#include "search/familyfilter.h"
#include "search/handoff.h"
#include "shell/handofftarget.h"
#include "support/testservices.h"
#include "search/patentlist.h"
#include "search/searchhost.h"
#include "search/ui/searchwindow.h"
#include "search/ui/splitterbar.h"
#include "support/fixtureserver.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <memory>

// The search window: its controls, start, settings, layout, the runs it
// starts and how it closes.
class SearchWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controlsAndMenus();
    void opensTheStartPage();
    void closingReturnsToTheLauncherOnlyWhenAlone();
    void timeoutAndDelayChoicesPersist();
    void newWindowsOpenInThePane();
    void harvestButtons();
    void cancelledSaveFolderStillBringsUpTheDownloadWindow();
    void analysisOfSelectedRowsThroughThePopUpMenu();
    void splitterAndMinimumSize();
    void longTitlesLeaveTheNumberAndStatusInView();
    void thePatentListOutlivesTheWindow();
    void onePerFamilyFromTheToolsMenu();
    void captionsKeepTheirWordsClearOfTheirBoxes_data();
    void captionsKeepTheirWordsClearOfTheirBoxes();
    void closingMidRunEndsTheRunFirst();

private:
    fPatentWebEuropean *openWindow();
    bool waitForPage(const QString &address);
    void loadResults(int results);
    template <typename T> T *child(const char *name) { return m_window->findChild<T *>(QLatin1String(name)); }
    // Answers the save-folder dialog once it shows: a folder, or cancel.
    void answerSaveFolder(const QString &folder);

    std::unique_ptr<DemoSearchService> m_demo;
    std::unique_ptr<FixtureServer> m_fixture;
    QTemporaryDir m_dir;
    // QPointer turns null once the window is deleted, which is how the tests and cleanup detect
    // that a closed window is really gone.
    QPointer<fPatentWebEuropean> m_window;
    QWidget m_launcher;
};

void SearchWindowTest::initTestCase()
{
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
    m_fixture = std::make_unique<FixtureServer>();
    SetSearchServiceHostForRun(m_demo->rootUrl());
    MainWindows::instance().setLauncher(&m_launcher);
}

void SearchWindowTest::init()
{
    UseFreshSettings();
    // Resetting the faults keeps hangDocuments or rejectEvery from one test out of the next.
    m_demo->faults() = DemoFaults{};
    m_launcher.hide();
}

void SearchWindowTest::cleanup()
{
    if (m_window)
        m_window->close();
    if (QWidget *downloads = LoadedForm(FormNames::Download))
        downloads->close();
    // Closing is followed by a wait for deletion rather than an assumption that it happened at
    // once.
    QTRY_VERIFY(!m_window);
    QTRY_VERIFY(!FormIsLoaded(FormNames::Download));
}

fPatentWebEuropean *SearchWindowTest::openWindow()
{
    m_window = TestServices().newSearchWindow();
    // Registered under the search form name, like a window opened by the application.
    RegisterForm(m_window, FormNames::Search);
    m_window->show();
    return m_window;
}

bool SearchWindowTest::waitForPage(const QString &address)
{
    return WaitProcessingEvents(
               [&] {
                   // Checks m_window first because the window may have gone while waiting; the
                   // page counts as loaded only when its address matches and the pane is idle.
                   return m_window && m_window->visiblePane().address() == address && !m_window->visiblePane().busy();
               },
               20000)
        == WaitEnd::Done;
}

void SearchWindowTest::loadResults(int results)
{
    const QString address = m_demo->rootUrl() + QStringLiteral("/searchResults?query=window&results=%1").arg(results);
    // Waiting for the start page first keeps the initial load from overtaking the navigation to
    // the results.
    QVERIFY(waitForPage(SearchStartPage()));
    m_window->visiblePane().navigate(address);
    QVERIFY(waitForPage(address));
}

void SearchWindowTest::answerSaveFolder(const QString &folder)
{
    auto *poll = new QTimer(this);
    // The lambda captures the timer and folder by value because it runs after this method returns;
    // the timer deletes itself once the dialog has been answered.
    connect(poll, &QTimer::timeout, this, [poll, folder] {
        QWidget *modal = QApplication::activeModalWidget();
        // Any other modal widget is ignored and polling goes on until the save-folder dialog
        // appears.
        if (!modal || modal->objectName() != QLatin1String("fSeleFileSavePath"))
            return;
        poll->deleteLater();
        // An empty folder presses Command3 to cancel; otherwise the folder is typed into Combo1
        // and confirmed with Command2.
        if (folder.isEmpty()) {
            modal->findChild<QPushButton *>(QStringLiteral("Command3"))->click();
            return;
        }
        modal->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(folder);
        modal->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    });
    poll->start(50);
}

void SearchWindowTest::controlsAndMenus()
{
    openWindow();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("欧洲专利检索分析－Vornix欧洲专利检索批量下载管理器"));
    QStringList menus;
    for (QAction *menu : m_window->menuBar()->actions())
        menus.append(menu->text());
    // Menu texts are compared with their '&' mnemonic markers included.
    QCOMPARE(menus, (QStringList{"浏览(&B)", "清除(&C)", "工具(&T)", "帮助(&H)"}));
    auto entries = [](QMenu *menu) {
        QStringList texts;
        for (QAction *action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    const QList<QAction *> bar = m_window->menuBar()->actions();
    QCOMPARE(entries(bar.at(0)->menu()),
             (QStringList{"打开欧洲专利局网", "打开指定网址", "-", "后退", "前进", "-", "关闭本窗口"}));
    QCOMPARE(entries(bar.at(1)->menu()),
             (QStringList{"清除选中项", "清除分析成功项", "清除专利名称含指定字符项", "清除专利名称不含指定字符项",
                          "清空全部"}));
    QCOMPARE(
        entries(bar.at(2)->menu()),
        (QStringList{"设置", "打开文件下载窗口", "PDF文件合并", "-", "查看IE浏览器缓存", "清空IE浏览器缓存", "-",
                     "OPS检索(&O)...", "OPS帐号设置...", "每个同族只保留一个", "-",
                     "同时获取全文（权利要求书和说明书）", "启动时恢复上次的专利列表", "-", "界面语言 / Language"}));
    QCOMPARE(entries(bar.at(3)->menu()), QStringList{"关于(&A)"});
    QCOMPARE(entries(child<QMenu>("JoinMenu")),
             (QStringList{"分析未分析项", "分析选中项", "分析失败项", "分析无PDF项", "分析全部"}));

    QCOMPARE(child<QPushButton>("Command9")->text(), QStringLiteral("加入本页到列表"));
    QCOMPARE(child<QPushButton>("Command4")->text(), QStringLiteral("加入全部到列表"));
    QCOMPARE(child<QPushButton>("Command7")->text(), QStringLiteral("导出数据..."));
    QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("分析下载"));
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("待下载列表："));
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>("TimeoutLabel")->text(),
             QStringLiteral("分析超时设置：         秒 （如果网速太慢，请把数字调大一点）"));
    QCOMPARE(child<QLabel>("DelayLabel")->text(), QStringLiteral("限速延时：           秒"));
    QCOMPARE(child<QLabel>("HintLabel")->text(), QStringLiteral("【下载方式请选方式二】"));
    QVERIFY(!child<QWidget>("PicPanPrograss")->isVisible());
    QCOMPARE(child<QPushButton>("Command5")->text(), QStringLiteral("停止"));
    QCOMPARE(child<QTreeView>("ListView1")->toolTip(), QStringLiteral("双击鼠标：浏览选中专利"));

    auto *timeouts = child<QComboBox>("Combo1");
    // The time-out box holds seven choices with 60 as default; the delay box holds 61 entries, 0
    // to 60, with 5 as default.
    QCOMPARE(timeouts->count(), 7);
    QCOMPARE(timeouts->currentText(), QStringLiteral("60"));
    auto *delays = child<QComboBox>("Combo2");
    QCOMPARE(delays->count(), 61);
    QCOMPARE(delays->itemText(60), QStringLiteral("60"));
    QCOMPARE(delays->currentText(), QStringLiteral("5"));
    QVERIFY(m_window->windowState() & Qt::WindowMaximized);
}

void SearchWindowTest::opensTheStartPage()
{
    openWindow();
    QVERIFY(waitForPage(m_demo->rootUrl() + QStringLiteral("/?locale=en_EP")));
    // The hidden pane shows the blank page.
    QCOMPARE(m_window->hiddenPane().address(), QStringLiteral("about:blank"));
}

void SearchWindowTest::closingReturnsToTheLauncherOnlyWhenAlone()
{
    openWindow();
    // Opening the download window first means the search window is not alone, so closing it must
    // leave the launcher hidden.
    MainWindows::instance().window(FormNames::Download);
    m_window->close();
    QTRY_VERIFY(!m_window);
    QVERIFY(!m_launcher.isVisible());

    LoadedForm(FormNames::Download)->close();
    QTRY_VERIFY(!FormIsLoaded(FormNames::Download));
    // Hidden again so the final check sees only the effect of closing the lone search window.
    m_launcher.hide();
    openWindow();
    m_window->close();
    QTRY_VERIFY(!m_window);
    QVERIFY(m_launcher.isVisible());
}

void SearchWindowTest::timeoutAndDelayChoicesPersist()
{
    openWindow();
    child<QComboBox>("Combo1")->setCurrentIndex(4);
    child<QComboBox>("Combo2")->setCurrentIndex(0);
    m_window->close();
    QTRY_VERIFY(!m_window);
    // Settings store the box positions, not the values: position 4 of the time-out box reads "120"
    // when the window reopens.
    QCOMPARE(ReadSetting(Keys::AnalysisTimeoutPosition), QStringLiteral("4"));
    QCOMPARE(ReadSetting(Keys::RateLimitDelayPosition), QStringLiteral("0"));
    openWindow();
    QCOMPARE(child<QComboBox>("Combo1")->currentText(), QStringLiteral("120"));
    QCOMPARE(child<QComboBox>("Combo2")->currentText(), QStringLiteral("0"));
}

void SearchWindowTest::newWindowsOpenInThePane()
{
    // The page opens two new windows, one blank and one with spaces around its path; the pane must
    // end up on /opened, fetched exactly once.
    m_fixture->setReply("/popup",
                        FixtureServer::ok("<html><body><script>window.open('about:blank');"
                                          "window.open(' /opened ');</script></body></html>",
                                          "text/html"));
    m_fixture->setReply("/opened", FixtureServer::ok("<html><body>opened</body></html>", "text/html"));
    openWindow();
    QVERIFY(waitForPage(SearchStartPage()));
    m_window->visiblePane().navigate(m_fixture->url("/popup"));
    QVERIFY(waitForPage(m_fixture->url("/opened")));
    QCOMPARE(m_fixture->hits("/opened"), 1);
}

void SearchWindowTest::harvestButtons()
{
    openWindow();
    // Delay position 0 means zero seconds, so the harvest below does not wait between pages.
    child<QComboBox>("Combo2")->setCurrentIndex(0);
    loadResults(30);
    child<QPushButton>("Command9")->click();
    // Command9 adds only the page on view, 25 of the 30 results; Command4 collects the rest,
    // reaching 30, and its caption is back afterwards.
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("25"));
    child<QPushButton>("Command4")->click();
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("30"));
    QCOMPARE(child<QPushButton>("Command4")->text(), QStringLiteral("加入全部到列表"));
    QCOMPARE(m_window->patentList().count(), 30);
}

// Also the second time, with the download window open behind this one: it
// comes to the front.
void SearchWindowTest::cancelledSaveFolderStillBringsUpTheDownloadWindow()
{
    openWindow();
    loadResults(2);
    child<QPushButton>("Command9")->click();
    for (int run = 1; run <= 2; ++run) {
        m_window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_window.data());
        answerSaveFolder(QString());
        child<QPushButton>("Command2")->click(); // nothing selected: every row
        // Cancelling the folder leaves the rows unanalysed, yet the download window is loaded,
        // shown and, even on the second run, made active.
        QVERIFY(m_window->patentList().at(0).status.isEmpty());
        QVERIFY(FormIsLoaded(FormNames::Download));
        QVERIFY(LoadedForm(FormNames::Download)->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), LoadedForm(FormNames::Download));
        QVERIFY(!child<QWidget>("PicPanPrograss")->isVisible());
        QVERIFY(child<QPushButton>("Command2")->isEnabled());
    }
}

void SearchWindowTest::analysisOfSelectedRowsThroughThePopUpMenu()
{
    openWindow();
    child<QComboBox>("Combo2")->setCurrentIndex(0);
    loadResults(3);
    child<QPushButton>("Command9")->click();
    auto *view = child<QTreeView>("ListView1");
    // Selecting the row in the view must mark the record as selected in the patent list.
    view->selectionModel()->select(view->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(m_window->patentList().at(1).selected);

    // Choose "分析选中项" in the pop-up, then a folder in the dialog.
    auto *menuPoll = new QTimer(this);
    bool progressShown = false;
    // Records whether the progress panel is already visible when the run starts.
    connect(m_window->findChild<PatentAnalyser *>(), &PatentAnalyser::runStarted, this,
            [&] { progressShown = child<QWidget>("PicPanPrograss")->isVisible(); });
    // Command2 opens a pop-up menu; this timer triggers its "分析选中项" entry and closes it, after
    // which the save-folder timer answers the dialog.
    connect(menuPoll, &QTimer::timeout, this, [menuPoll] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuPoll->deleteLater();
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("分析选中项"))
                action->trigger();
        }
        menu->close();
    });
    menuPoll->start(50);
    const QString folder = m_dir.filePath(QStringLiteral("window-run"));
    answerSaveFolder(folder);
    // New rows are found from this index on, whatever the shared download list already held.
    const int before = DownloadListForHandOff().count();
    child<QPushButton>("Command2")->click();

    QVERIFY(progressShown);
    QVERIFY(m_window->patentList().at(0).status.isEmpty());
    // Only the selected row 1 was analysed; rows 0 and 2 keep an empty status.
    QCOMPARE(m_window->patentList().at(1).status, QStringLiteral("成功"));
    QVERIFY(m_window->patentList().at(2).status.isEmpty());
    QVERIFY(DownloadListForHandOff().count() > before);
    QCOMPARE(DownloadListForHandOff().at(before).folder, folder);
    QVERIFY(LoadedForm(FormNames::Download)->isVisible());
    QVERIFY(!child<QWidget>("PicPanPrograss")->isVisible());
}

void SearchWindowTest::splitterAndMinimumSize()
{
    openWindow();
    m_window->setWindowState(Qt::WindowNoState);
    // At 15 twips per pixel the requested 400 x 266 px is below the minimum, so the window must
    // grow to at least 600 x 333 px.
    m_window->resize(6000 / 15, 4000 / 15);
    QTRY_VERIFY(m_window->width() >= 9000 / 15 && m_window->height() >= 5000 / 15);
    m_window->resize(900, 700);
    QTRY_COMPARE(m_window->height(), 700);
    SplitterBar *bar = m_window->splitter();
    // The position the splitter snaps back to: four fifths of the frame height, using integer
    // division.
    const int settled = m_window->frameGeometry().height() * 4 / 5;
    // Dragged to within 1200 twips (80 px) of the bottom: back to 4/5 on release.
    bar->move(bar->x(), m_window->frameGeometry().height() - 40);
    QTest::mouseRelease(bar, Qt::LeftButton);
    QCOMPARE(bar->y(), settled);
    // A position in range stays.
    bar->move(bar->x(), 200);
    QTest::mouseRelease(bar, Qt::LeftButton);
    QCOMPARE(bar->y(), 200);
    // The web panel follows the splitter, so its height equals the splitter's y.
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("PicPanWeb"))->height(), 200);
}

void SearchWindowTest::longTitlesLeaveTheNumberAndStatusInView()
{
    openWindow();
    // Holds the title column to at most 40% of the viewport without collapsing it to zero.
    loadResults(12); // the twelfth title is 300 characters long
    child<QPushButton>("Command9")->click();
    QCOMPARE(m_window->patentList().count(), 12);
    auto *view = child<QTreeView>("ListView1");
    const int visible = view->viewport()->width();
    QVERIFY(view->columnWidth(PatentList::TitleColumn) <= visible * 0.4);
    QVERIFY(view->columnWidth(PatentList::TitleColumn) > 0);
    const QHeaderView *header = view->header();
    const int statusEnd = header->sectionPosition(PatentList::StatusColumn)
        + header->sectionSize(PatentList::StatusColumn);
    QVERIFY2(statusEnd <= visible,
             qPrintable(QStringLiteral("status column ends at %1 of %2").arg(statusEnd).arg(visible)));
    // The other columns still fit their contents.
    const int numberWidth = view->columnWidth(PatentList::NumberAndDateColumn);
    view->resizeColumnToContents(PatentList::NumberAndDateColumn);
    // An unchanged width after resizing to contents shows the column already fitted them.
    QCOMPARE(view->columnWidth(PatentList::NumberAndDateColumn), numberWidth);
}

// Closed with harvested rows, the next window shows them again, with their
// analysis status; with "启动时恢复上次的专利列表" unticked it starts empty.
void SearchWindowTest::thePatentListOutlivesTheWindow()
{
    openWindow();
    loadResults(3);
    child<QPushButton>("Command9")->click();
    QCOMPARE(m_window->patentList().count(), 3);
    const QString firstTitle = m_window->patentList().at(0).title;
    // A non-empty status is set so the next window can show it was kept.
    m_window->patentList().setStatus(1, PatentStatus::NoPdf);
    auto *restoreEntry = child<QAction>("menuRestorePatentList");
    QVERIFY(restoreEntry->isChecked());
    m_window->close();
    QTRY_VERIFY(!m_window);

    openWindow();
    QCOMPARE(m_window->patentList().count(), 3);
    QCOMPARE(m_window->patentList().at(0).title, firstTitle);
    QCOMPARE(m_window->patentList().at(1).status, PatentStatus::NoPdf);
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("3"));

    // With restoring unticked the next window starts empty; full text is ticked so its persistence
    // is checked too.
    child<QAction>("menuRestorePatentList")->setChecked(false);
    QVERIFY(!child<QAction>("menuAnalyseFullText")->isChecked()); // off by default
    child<QAction>("menuAnalyseFullText")->setChecked(true);
    m_window->close();
    QTRY_VERIFY(!m_window);
    openWindow();
    QCOMPARE(m_window->patentList().count(), 0);
    QVERIFY(!child<QAction>("menuRestorePatentList")->isChecked());
    QVERIFY(child<QAction>("menuAnalyseFullText")->isChecked());
}

void SearchWindowTest::captionsKeepTheirWordsClearOfTheirBoxes_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Each row names the caption label, the box set into its blank, and the words before and after
    // the blank.
    QTest::newRow("time-out") << "TimeoutLabel"
                              << "Combo1"
                              << "分析超时设置："
                              << "秒 （如果网速太慢，请把数字调大一点）";
    QTest::newRow("delay") << "DelayLabel"
                           << "Combo2"
                           << "限速延时："
                           << "秒";
}

void SearchWindowTest::captionsKeepTheirWordsClearOfTheirBoxes()
{
    QFETCH(QString, caption);
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, after);
    openWindow();
    auto *label = m_window->findChild<BlankCaption *>(caption);
    auto *combo = m_window->findChild<QComboBox *>(box);
    QTRY_VERIFY(label->isVisible() && combo->isVisible());
    // The words before and after the blank lie outside the box, and the
    // caption is wide enough to show them whole.
    const QFontMetrics metrics = label->fontMetrics();
    // The words before the blank end at the label's x plus their text width; the words after start
    // at the label's x plus blankRight, and the box must lie between the two.
    const int wordsEnd = label->x() + metrics.horizontalAdvance(before);
    const int wordsStart = label->x() + label->blankRight();
    QVERIFY2(combo->x() >= wordsEnd && combo->geometry().right() < wordsStart,
             qPrintable(QStringLiteral("box %1..%2, words end %3, start again %4")
                            .arg(combo->x())
                            .arg(combo->geometry().right())
                            .arg(wordsEnd)
                            .arg(wordsStart)));
    // The label must also be wide enough for the words after the blank to show whole.
    QVERIFY(label->width() >= label->blankRight() + metrics.horizontalAdvance(after));
    QVERIFY(combo->width() >= combo->minimumSizeHint().width());
}

void SearchWindowTest::closingMidRunEndsTheRunFirst()
{
    openWindow();
    loadResults(2);
    child<QPushButton>("Command9")->click();
    m_demo->faults().hangDocuments = true;
    answerSaveFolder(m_dir.filePath(QStringLiteral("closing")));
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [this] {
        // Closes only while the window exists and is visible, and only once a document page has
        // been requested.
        if (m_demo->documentPageRequests() > 0 && m_window && m_window->isVisible())
            m_window->close();
    });
    poll.start(50);
    // A second handle on the window, used at the end to wait for its deletion.
    QPointer<fPatentWebEuropean> window = m_window;
    child<QPushButton>("Command2")->click();
    // The click returned: the run ended at once, and only then the window went.
    QVERIFY(!m_window->isVisible());
    // The close ended the run before row 1 was analysed.
    QVERIFY(m_window->patentList().at(1).status.isEmpty());
    QTRY_VERIFY(!window);
}

// "每个同族只保留一个": the command thins the list and says by how much; the
// family id shows in the last column.
void SearchWindowTest::onePerFamilyFromTheToolsMenu()
{
    // Builds a bare record with only a number, a detail address and a family id set.
    auto row = [](const char *number, const char *family) {
        PatentRecord r;
        r.title = QStringLiteral("T");
        r.numberAndDate = QString::fromLatin1(number);
        r.detailUrl = QStringLiteral("https://ops.example/%1").arg(QString::fromLatin1(number));
        r.familyId = QString::fromLatin1(family);
        return r;
    };
    openWindow();
    PatentList &list = m_window->patentList();
    // Three records share family 7 and one has no family id; after the command only EP1 and the
    // family-less record remain.
    list.addRecords({row("US1(B2)2012-01-01", "7"), row("EP1(A1)2011-01-01", "7"), row("CN1(A)2010-01-01", "7"),
                     row("WO2(A1)2010-01-01", "")});
    QCOMPARE(list.headerData(PatentList::FamilyColumn, Qt::Horizontal).toString(), QStringLiteral("同族号"));
    QCOMPARE(list.data(list.index(0, PatentList::FamilyColumn)).toString(), QStringLiteral("7"));
    child<QAction>("menuOnePerFamily")->trigger();
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.at(0).numberAndDate, QStringLiteral("EP1(A1)2011-01-01"));
    QCOMPARE(list.at(1).numberAndDate, QStringLiteral("WO2(A1)2010-01-01"));
    QCOMPARE(child<QLabel>("StatusText")->text(), OnePerFamilyText.arg(2));
}

PATENTDL_WEBENGINE_TEST_MAIN(SearchWindowTest)
#include "tst_searchwindow.moc"
