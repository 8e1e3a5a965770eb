/*
 * Drives the download window fFileDownload through MainWindows, with FakePrompter recording every
 * prompt, fresh settings for each test and a FixtureServer for real transfers. initTestCase
 * registers a factory so MainWindows builds the window through TestServices, window() fetches it,
 * creating it when needed, and installs a cue player that records sound cues in m_cues, and
 * cleanup deletes every loaded form so each test starts with none. The tests check captions and
 * defaults, reading and storing settings, how the toolbar follows the scheduler's dispatcher and
 * supervisor, the close rule, header sorting, menu enabling, list import and export, layout,
 * restoring the list after a close, and repaint throttling on 10,000 rows.
 */
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/options.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "base/settingsstore.h"
#include "download/downloadlist.h"
#include "download/downloadlistowner.h"
#include "download/downloadcontext.h"
#include "download/ui/downloadview.h"
#include "download/ui/downloadwindow.h"
#include "ui/optionsdialog.h"
#include "download/keptdownloadlist.h"
#include "download/scheduler.h"
#include "support/fakeprompter.h"
#include "support/fixtureserver.h"
#include "support/testservices.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

using Call = FakePrompter::Call;

namespace {
// Starts with "%PDF" so the saved file sniffs as pdf; 9 + 200 = 209 bytes, the size each finished
// file is compared with.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(200, 'p');

// Finds a child by object name; on a miss the warning names the child, and null is returned.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

void unloadEverything()
{
    // delete on a null pointer does nothing, so forms that are not loaded are passed over.
    for (const QString &name : {FormNames::Download, FormNames::Search, FormNames::Merge})
        delete LoadedForm(name);
}

// Counts the paints of a widget.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    // Only counts: returning false lets every paint reach the widget as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
}

class DownloadWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createdOnceStaysLoadedWhileHiddenAndUnloadsOnClose();
    void initialState();
    void closedWindowComesBackWithItsList_data();
    void closedWindowComesBackWithItsList();
    void loadReadsTheStore_data();
    void loadReadsTheStore();
    void closeStoresTheSettings();
    void toolbarFollowsTheScheduler();
    void closeRule_data();
    void closeRule();
    void closeAnsweredNoKeepsEverythingRunning();
    void headerSortWithStatusTexts_data();
    void headerSortWithStatusTexts();
    void headerSortRefusedWhileDownloading();
    void contextMenuEnabling_data();
    void contextMenuEnabling();
    void removalsUpdateTheCount();
    void selectAllSelectsTheViewToo();
    void emptyListSmallerThanStillAsks();
    void menusOpenTheOtherWindows();
    void settingsDialogUpdatesTheLoadedWindow();
    void settingsMenuOpensTheDialog();
    void closeMenuEntryCloses();
    void downloadListOption_data();
    void downloadListOption();
    void statusPanelTwo();
    void panelTwoSaysHowARowEnded_data();
    void panelTwoSaysHowARowEnded();
    void importListFile();
    void layoutCoversTheListWithTheLoginPanel();
    void downloadsEndToEnd();
    void progressOnTenThousandRowsIsThrottled();

private:
    fFileDownload *window();
    void addRow(const QString &name, DownloadState state, const QString &size = {}, const QString &received = {},
                const QString &percent = {});
    QStringList names() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompter> m_prompter;
    // A QPointer becomes null once the window is deleted after a close.
    QPointer<fFileDownload> m_window;
    QList<int> m_cues;
};

void DownloadWindowTest::initTestCase()
{
    // Set once for the whole test case; every later creation of the download form goes through
    // this factory.
    MainWindows::instance().setFactory(FormNames::Download, [] { return TestServices().newDownloadWindow(); });
}

void DownloadWindowTest::init()
{
    UseFreshSettings();
    Runtime() = RuntimeSettings();
    m_prompter.reset();
    // The old prompter is destroyed before the new one is built, so two never exist at once.
    m_prompter = std::make_unique<FakePrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_cues.clear();
}

void DownloadWindowTest::cleanup()
{
    // The forms are unloaded while the prompter still exists, and only then is the prompter
    // released.
    unloadEverything();
    m_prompter.reset();
}

fFileDownload *DownloadWindowTest::window()
{
    // MainWindows returns the loaded window or creates one; a window recreated after a close has
    // its own scheduler, so the cue player is installed on every call.
    m_window = qobject_cast<fFileDownload *>(MainWindows::instance().window(FormNames::Download));
    m_window->scheduler().context().setCuePlayer([this](int cue) { m_cues.append(cue); });
    return m_window;
}

void DownloadWindowTest::addRow(const QString &name, DownloadState state, const QString &size, const QString &received,
                                const QString &percent)
{
    DownloadItem item;
    item.name = name;
    item.type = QStringLiteral("pdf");
    item.folder = m_dir->path() + QLatin1Char('/');
    item.key = QStringLiteral("http://127.0.0.1:9/") + name;
    item.state = state;
    item.size = size;
    item.received = received;
    item.percent = percent;
    // QVERIFY inside this helper returns only from the helper, so a refused append does not stop
    // the calling test by itself.
    QVERIFY(m_window->downloadList().append(item));
}

QStringList DownloadWindowTest::names() const
{
    QStringList list;
    for (int row = 0; row < m_window->downloadList().count(); ++row)
        list << m_window->downloadList().at(row).name;
    return list;
}

void DownloadWindowTest::createdOnceStaysLoadedWhileHiddenAndUnloadsOnClose()
{
    QVERIFY(!FormIsLoaded(FormNames::Download));
    // The hand-off touches the window first: it is created, hidden, and the
    // rows land in its list.
    auto *owner = dynamic_cast<DownloadListOwner *>(MainWindows::instance().window(FormNames::Download));
    QVERIFY(owner);
    // The form counts as loaded before anything has shown it.
    QVERIFY(FormIsLoaded(QStringLiteral("ffileDownLoad")));
    QWidget *created = LoadedForm(FormNames::Download);
    QVERIFY(!created->isVisible());
    QCOMPARE(MainWindows::instance().window(FormNames::Download), created);
    QCOMPARE(MainWindows::instance().show(FormNames::Download), created);
    QVERIFY(created->isVisible());
    created->hide();
    QVERIFY(FormIsLoaded(FormNames::Download));

    QPointer<QWidget> guard(created);
    QVERIFY(created->close()); // empty list, nothing running: no question
    QVERIFY(m_prompter->calls().isEmpty());
    // Runs the deleteLater deletions queued by the close now, so the guard becomes null and the
    // form is no longer loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    QVERIFY(!FormIsLoaded(FormNames::Download));
}

void DownloadWindowTest::initialState()
{
    fFileDownload *w = window();
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("文件下载-Vornix")));
    QCOMPARE(child<QLabel>(w, "Label7")->text(), QStringLiteral("下载方式：2"));
    QCOMPARE(child<QPushButton>(w, "CommandSwitch")->text(), QStringLiteral("切换"));
    QCOMPARE(child<QRadioButton>(w, "Option1")->text(), QStringLiteral("跳过"));
    QCOMPARE(child<QRadioButton>(w, "Option2")->text(), QStringLiteral("覆盖"));
    QCOMPARE(child<QRadioButton>(w, "Option3")->text(), QStringLiteral("重命名"));
    QVERIFY(child<QRadioButton>(w, "Option3")->isChecked());
    QCOMPARE(child<QLabel>(w, "Label2")->text(), QStringLiteral("两个文件下载间隔：        秒"));
    auto *interval = child<QComboBox>(w, "Combo2");
    // Combo2 holds 601 entries, the texts 0 to 600, starting at 0.
    QCOMPARE(interval->count(), 601);
    QCOMPARE(interval->itemText(600), QStringLiteral("600"));
    QCOMPARE(interval->currentText(), QStringLiteral("0"));
    auto *threads = child<QComboBox>(w, "Combo1");
    // Combo1 holds six thread counts, starting at "3" and enabled because the default mode is 2.
    QCOMPARE(threads->count(), 6);
    QCOMPARE(threads->currentText(), QStringLiteral("3"));
    QVERIFY(threads->isEnabled());
    QCOMPARE(child<QPushButton>(w, "Command4")->text(), QStringLiteral("开始下载"));
    QCOMPARE(child<QPushButton>(w, "Command31")->text(), QStringLiteral("停止下载"));
    QCOMPARE(child<QPushButton>(w, "Command1")->text(), QStringLiteral("网页登录"));
    const QList<QPair<const char *, QString>> boxes = {{"Check3", "自动重新下载："},
                                                       {"Check5", "有5个以上下载出错或者网页文件，就停止下载"},
                                                       {"Check4", "当有待下载项时，自动启动下载"},
                                                       {"Check6", "声音提示"}};
    for (const auto &[name, caption] : boxes) {
        QCOMPARE(child<QCheckBox>(w, name)->text(), caption);
        QVERIFY(!child<QCheckBox>(w, name)->isChecked());
    }
    auto *what = child<QComboBox>(w, "Combo4");
    QCOMPARE(what->currentText(), QStringLiteral("出错项"));
    QCOMPARE(what->itemText(2), QStringLiteral("出错项和文件类型为HTM和HTML项"));
    QCOMPARE(child<QLabel>(w, "Label1")->text(), QStringLiteral("0条"));
    QVERIFY(child<QFrame>(w, "Shape1")->isHidden());
    QVERIFY(child<QFrame>(w, "PicWebBK")->isHidden());
    QCOMPARE(w->view()->toolTip(), QStringLiteral("双击鼠标：下载当前项或者打开文件"));
    QCOMPARE(w->view()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(w->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(w->view()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("百分比"));
    // The four panels, and the program's own: the kept list, servers' pauses,
    // the OPS quota (hidden until an answer gives its figures).
    QCOMPARE(w->findChild<QStatusBar *>("StatusBar1")->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).size(), 7);
    QVERIFY(child<QLabel>(w, "OpsQuota")->isHidden());
    QVERIFY(child<QAction>(w, "menuRestoreList")->isChecked());
    QCOMPARE(child<QAction>(w, "menuRestoreList")->text(), QStringLiteral("启动时恢复上次的下载列表"));
    QVERIFY(!child<QAction>(w, "menuAutoLocate")->isChecked());
    QVERIFY(!child<QAction>(w, "menuClearCache")->isEnabled()); // until the cache viewer is installed
    // A fresh window starts with the supervisor running and the dispatcher off.
    QVERIFY(w->scheduler().supervisorOn());
    QVERIFY(!w->scheduler().dispatcherOn());
    QCOMPARE(w->statusPanelText(4), QStringLiteral("总数:0 正在下载:0 等待:0 已完成:0 失败:0"));
}

void DownloadWindowTest::loadReadsTheStore_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("threadPosition");
    QTest::addColumn<QString>("policy");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("threads");
    QTest::addColumn<bool>("threadsEnabled");
    QTest::addColumn<QString>("checkedOption");
    // Mode 1 forces the thread box to "1" and disables it whatever position is stored; in mode 2
    // the shown count is the position plus one, so 4 shows "5".
    QTest::newRow("mode 1 ignores the thread position") << "1"
                                                        << "4"
                                                        << "跳过"
                                                        << "下载方式：1"
                                                        << "1" << false << "Option1";
    QTest::newRow("mode 2 with position 4 shows 5") << "2"
                                                    << "4"
                                                    << " 覆盖 "
                                                    << "下载方式：2"
                                                    << "5" << true << "Option2";
    QTest::newRow("an unknown policy text is rename") << "2"
                                                      << "0"
                                                      << "skip"
                                                      << "下载方式：2"
                                                      << "1" << true << "Option3";
}

void DownloadWindowTest::loadReadsTheStore()
{
    QFETCH(QString, mode);
    QFETCH(QString, threadPosition);
    QFETCH(QString, policy);
    QFETCH(QString, label);
    QFETCH(QString, threads);
    QFETCH(bool, threadsEnabled);
    QFETCH(QString, checkedOption);
    WriteSetting(Keys::DownloadMode, mode);
    WriteSetting(Keys::ThreadPosition, threadPosition);
    WriteSetting(Keys::DuplicatePolicy, policy);
    fFileDownload *w = window();
    QCOMPARE(child<QLabel>(w, "Label7")->text(), label);
    QCOMPARE(child<QComboBox>(w, "Combo1")->currentText(), threads);
    QCOMPARE(child<QComboBox>(w, "Combo1")->isEnabled(), threadsEnabled);
    QVERIFY(child<QRadioButton>(w, checkedOption.toLatin1().constData())->isChecked());
    // The scheduler's policy caption equals the checked button's text, so the window and the
    // scheduler agree.
    QCOMPARE(DuplicatePolicyCaption(w->scheduler().context().policy()),
             child<QRadioButton>(w, checkedOption.toLatin1().constData())->text());
}

void DownloadWindowTest::closeStoresTheSettings()
{
    fFileDownload *w = window();
    w->show();
    // Switching to mode 1 disables the thread box at once, before any close.
    child<QPushButton>(w, "CommandSwitch")->click();
    QCOMPARE(child<QLabel>(w, "Label7")->text(), QStringLiteral("下载方式：1"));
    QVERIFY(!child<QComboBox>(w, "Combo1")->isEnabled());
    child<QRadioButton>(w, "Option2")->click();
    QCOMPARE(w->scheduler().context().policy(), DuplicatePolicy::Overwrite);
    QVERIFY(w->close());
    QCOMPARE(ReadSetting(Keys::DownloadMode), QStringLiteral("1"));
    // Position "0" is stored because mode 1 had set the box to "1", its first entry.
    QCOMPARE(ReadSetting(Keys::ThreadPosition), QStringLiteral("0"));
    QCOMPARE(ReadSetting(Keys::DuplicatePolicy), QStringLiteral("覆盖"));
    // The window's placement is written on close as well.
    QVERIFY(ReadSetting(Keys::PlacementScreen) != QStringLiteral("000"));

    // The next load in mode 1 keeps the box at 1 and disabled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fFileDownload *again = window();
    QCOMPARE(child<QComboBox>(again, "Combo1")->currentText(), QStringLiteral("1"));
    QVERIFY(!child<QComboBox>(again, "Combo1")->isEnabled());
    QVERIFY(child<QRadioButton>(again, "Option2")->isChecked());
}

void DownloadWindowTest::toolbarFollowsTheScheduler()
{
    fFileDownload *w = window();
    DownloadScheduler &scheduler = w->scheduler();
    scheduler.setTickInterval(3600 * 1000); // ticks are called by hand
    auto *threads = child<QComboBox>(w, "Combo1");
    // Index 3 is chosen, then mode 1 sets the box to "1"; switching back enables it but keeps "1".
    threads->setCurrentIndex(3);
    child<QPushButton>(w, "CommandSwitch")->click();
    QVERIFY(!threads->isEnabled());
    QCOMPARE(threads->currentText(), QStringLiteral("1"));
    child<QPushButton>(w, "CommandSwitch")->click();
    QVERIFY(threads->isEnabled());
    QCOMPARE(threads->currentText(), QStringLiteral("1"));

    // Shape1 and "开始下载" follow the dispatcher at the supervisor's ticks.
    auto *shape = child<QFrame>(w, "Shape1");
    auto *start = child<QAction>(w, "menuStart");
    addRow(QStringLiteral("one"), DownloadState::Waiting);
    // start() alone does not change Shape1 or the start action; only the next supervisor tick
    // brings them in line.
    scheduler.start();
    QVERIFY(shape->isHidden());
    QVERIFY(start->isEnabled());
    scheduler.supervisorTick();
    QVERIFY(!shape->isHidden());
    QVERIFY(!start->isEnabled());
    scheduler.stop();
    // After stop() they revert at the next tick, again not at once.
    scheduler.supervisorTick();
    QVERIFY(shape->isHidden());
    QVERIFY(start->isEnabled());

    // A finished list switches the dispatcher off in the same tick.
    w->downloadList().setState(0, DownloadState::Done);
    scheduler.start();
    scheduler.supervisorTick();
    QVERIFY(!scheduler.dispatcherOn());
    QVERIFY(shape->isHidden());
    QVERIFY(start->isEnabled());
}

void DownloadWindowTest::closeRule_data()
{
    // rowState 0 adds no row; other values are cast to DownloadState.
    QTest::addColumn<int>("rowState"); // 0: no row
    QTest::addColumn<bool>("dispatcherOn");
    QTest::addColumn<bool>("asks");
    QTest::newRow("empty list, nothing running: no question") << 0 << false << false;
    QTest::newRow("all rows finished: no question") << int(DownloadState::Done) << false << false;
    QTest::newRow("one waiting row asks") << int(DownloadState::Waiting) << false << true;
    QTest::newRow("the dispatcher on asks") << int(DownloadState::Failed) << true << true;
}

void DownloadWindowTest::closeRule()
{
    QFETCH(int, rowState);
    QFETCH(bool, dispatcherOn);
    QFETCH(bool, asks);
    fFileDownload *w = window();
    w->show();
    if (rowState)
        addRow(QStringLiteral("a"), DownloadState(rowState));
    if (dispatcherOn)
        w->scheduler().start();
    // The answer "yes" is queued in every row; rows that never ask leave it unused.
    m_prompter->queueAnswer(true);
    QVERIFY(w->close());
    const QList<Call> expected = asks ? QList<Call>{{"ask", "正在下载文件或者下载没有完成，要强制关闭窗口吗？"}}
                                      : QList<Call>();
    QCOMPARE(m_prompter->calls(), expected);
    // After an accepted close both scheduler parts are off.
    QVERIFY(!w->scheduler().supervisorOn());
    QVERIFY(!w->scheduler().dispatcherOn());
}

void DownloadWindowTest::closeAnsweredNoKeepsEverythingRunning()
{
    fFileDownload *w = window();
    w->show();
    child<QRadioButton>(w, "Option1")->click();
    addRow(QStringLiteral("a"), DownloadState::Waiting);
    child<QCheckBox>(w, "Check4")->setChecked(true);
    w->scheduler().start();
    m_prompter->queueAnswer(false);
    // Answering no cancels the close: the window stays visible and loaded, both scheduler parts
    // keep running and the row stays waiting.
    QVERIFY(!w->close());
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"ask", "正在下载文件或者下载没有完成，要强制关闭窗口吗？"}}));
    QVERIFY(w->isVisible());
    QVERIFY(FormIsLoaded(FormNames::Download));
    QVERIFY(w->scheduler().dispatcherOn());
    QVERIFY(w->scheduler().supervisorOn());
    QVERIFY(child<QCheckBox>(w, "Check4")->isChecked());
    QCOMPARE(w->downloadList().at(0).state, DownloadState::Waiting);
    // The first step of the close stored the policy all the same.
    QCOMPARE(ReadSetting(Keys::DuplicatePolicy), QStringLiteral("跳过"));
    // Position "2" is the default "3" box entry, stored in the same first step as the policy.
    QCOMPARE(ReadSetting(Keys::ThreadPosition), QStringLiteral("2"));
}

void DownloadWindowTest::headerSortWithStatusTexts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("values"); // rows a to e
    QTest::addColumn<QStringList>("descending");
    // Descending, texts that are not numbers come first, then numbers by value, 100000, 512, 7;
    // the row name lists both texts.
    QTest::newRow("文件大小 with 未知 and 下载失败")
        << int(DownloadList::SizeColumn) << QStringList{"512", "未知", "100000", "7", "下载失败"}
        << QStringList{"b", "e", "c", "a", "d"};
    // An empty cell sorts after every number when descending: 2048, 300, 31, 4, then the empty
    // one.
    QTest::newRow("已下载数 with an empty cell")
        << int(DownloadList::ReceivedColumn) << QStringList{"300", "", "2048", "31", "4"}
        << QStringList{"c", "a", "d", "e", "b"};
    // Percentages compare as numbers, so 100% precedes 50% and 7% descending and 7% comes first
    // ascending; the status text is on top and the empty cell last.
    QTest::newRow("百分比: 7% before 100%, status texts kept")
        << int(DownloadList::PercentColumn) << QStringList{"100%", "7%", "大文件，跳过", "", "50%"}
        << QStringList{"c", "a", "e", "b", "d"};
}

void DownloadWindowTest::headerSortWithStatusTexts()
{
    QFETCH(int, column);
    QFETCH(QStringList, values);
    QFETCH(QStringList, descending);
    fFileDownload *w = window();
    const QStringList rows{"a", "b", "c", "d", "e"};
    for (int i = 0; i < rows.size(); ++i) {
        addRow(rows[i], DownloadState::Done);
        w->downloadList().modify(i, [&](DownloadItem &item) {
            // All three columns are cleared first, so only the tested column holds a value.
            item.size = item.received = item.percent = QString();
            (column == DownloadList::SizeColumn           ? item.size
                 : column == DownloadList::ReceivedColumn ? item.received
                                                          : item.percent) = values[i];
        });
    }
    // The first click sorts descending and the second reverses that order exactly.
    w->headerClicked(column);
    QCOMPARE(names(), descending);
    QStringList ascending = descending;
    std::reverse(ascending.begin(), ascending.end());
    w->headerClicked(column);
    QCOMPARE(names(), ascending);
    // Every row shows the text it showed before.
    for (int row = 0; row < w->downloadList().count(); ++row) {
        const int original = int(rows.indexOf(w->downloadList().at(row).name));
        // After sorting, every cell still shows the text it had, found through the row's original
        // name.
        QCOMPARE(w->view()->model()->index(row, column).data().toString(), values[original]);
    }
    QVERIFY(m_prompter->calls().isEmpty());
}

void DownloadWindowTest::headerSortRefusedWhileDownloading()
{
    fFileDownload *w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    addRow(QStringLiteral("b"), DownloadState::Done);
    addRow(QStringLiteral("a"), DownloadState::Waiting);
    addRow(QStringLiteral("c"), DownloadState::Done);
    w->scheduler().start();
    // A real click on the "名称" header.
    QHeaderView *header = w->view()->header();
    QSignalSpy clicks(header, &QHeaderView::sectionClicked);
    // The point is 10 pixels into section 0 and 5 down, inside the first header section, to prove
    // the real click reaches the window.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 10, 5));
    QCOMPARE(clicks.count(), 1);
    // While the dispatcher runs the sort is refused with one info prompt and the order stays b, a,
    // c.
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"info", "停止下载后方可排序！"}}));
    QCOMPARE(names(), (QStringList{"b", "a", "c"}));

    w->scheduler().stop();
    // A busy context refuses the sort too, even with the scheduler stopped.
    w->scheduler().context().setBusy(true);
    w->headerClicked(0);
    QCOMPARE(names(), (QStringList{"b", "a", "c"}));
    w->scheduler().context().setBusy(false);
    // The refusals did not flip the direction: the first sort is descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 10, 5));
    // Sorting by name descending gives c, b, a.
    QCOMPARE(names(), (QStringList{"c", "b", "a"}));
}

void DownloadWindowTest::contextMenuEnabling_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("dispatcherOn");
    QTest::addColumn<bool>("clearEnabled");
    QTest::newRow("nothing running") << false << false << true;
    QTest::newRow("dispatcher on") << false << true << false;
    QTest::newRow("busy") << true << false << false;
}

void DownloadWindowTest::contextMenuEnabling()
{
    QFETCH(bool, busy);
    QFETCH(bool, dispatcherOn);
    QFETCH(bool, clearEnabled);
    fFileDownload *w = window();
    w->show();
    addRow(QStringLiteral("a"), DownloadState::Waiting);
    if (dispatcherOn)
        w->scheduler().start();
    w->scheduler().context().setBusy(busy);
    w->showContextMenuAt(w->mapToGlobal(QPoint(50, 200)));
    QTRY_VERIFY(w->listMenu()->isVisible());
    // The clear entries and select-all are enabled only when nothing runs; menuStop follows the
    // opposite rule.
    for (const char *name : {"menuClearSelected", "menuClearFailed", "menuClearDone", "menuClearAll", "menuSelectAll"})
        QCOMPARE(child<QAction>(w, name)->isEnabled(), clearEnabled);
    QVERIFY(child<QMenu>(w, "menuClear")->isEnabled() == clearEnabled);
    QCOMPARE(child<QAction>(w, "menuStop")->isEnabled(), !clearEnabled);
    w->listMenu()->hide();
    w->scheduler().context().setBusy(false);
}

void DownloadWindowTest::removalsUpdateTheCount()
{
    fFileDownload *w = window();
    addRow(QStringLiteral("a"), DownloadState::Done);
    addRow(QStringLiteral("b"), DownloadState::Failed);
    addRow(QStringLiteral("c"), DownloadState::Failed);
    addRow(QStringLiteral("d"), DownloadState::Waiting);
    // Clearing failed rows removes them without a question, and the count label follows.
    child<QAction>(w, "menuClearFailed")->trigger();
    QCOMPARE(names(), (QStringList{"a", "d"}));
    QCOMPARE(child<QLabel>(w, "Label1")->text(), QStringLiteral("2条"));

    m_prompter->queueAnswer(true);
    // Clearing all asks first; the queued yes lets it empty the list.
    child<QAction>(w, "menuClearAll")->trigger();
    QCOMPARE(child<QLabel>(w, "Label1")->text(), QStringLiteral("0条"));
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"ask", "您确定要清空列表的所有信息吗？"}}));
}

void DownloadWindowTest::selectAllSelectsTheViewToo()
{
    fFileDownload *w = window();
    for (const char *name : {"a", "b", "c"})
        addRow(QString::fromLatin1(name), DownloadState::Done);
    child<QAction>(w, "menuSelectAll")->trigger();
    QCOMPARE(w->view()->selectionModel()->selectedRows().size(), 3);
    // A selection made in the view is what "选中项" acts on.
    child<QAction>(w, "menuSelectNone")->trigger();
    QVERIFY(!w->view()->selectionModel()->hasSelection());
    // Selecting in the view sets the row's selected flag, which "menuClearSelected" then acts on.
    w->view()->selectionModel()->select(w->downloadList().index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(w->downloadList().at(1).selected);
    child<QAction>(w, "menuClearSelected")->trigger();
    QCOMPARE(names(), (QStringList{"a", "c"}));
    // After the removal no remaining row keeps a selected flag.
    QVERIFY(!w->downloadList().at(0).selected && !w->downloadList().at(1).selected);
}

void DownloadWindowTest::emptyListSmallerThanStillAsks()
{
    fFileDownload *w = window();
    child<QAction>(w, "menuRedownloadSmaller")->trigger();
    child<QAction>(w, "menuRedownloadFailed")->trigger();
    child<QAction>(w, "menuDeleteFailed")->trigger();
    // On an empty list only the smaller-than entry prompts, asking for a number; the two
    // failed-row entries show nothing.
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"input", "请输入数字："}}));
}

void DownloadWindowTest::menusOpenTheOtherWindows()
{
    fFileDownload *w = window();
    QCOMPARE(child<QMenu>(w, "menuList")->title(), QStringLiteral("列表操作(&D)"));
    QCOMPARE(child<QMenu>(w, "menuTools")->title(), QStringLiteral("工具(&T)"));
    QCOMPARE(child<QMenu>(w, "menuWindow")->title(), QStringLiteral("窗口(&W)"));
    QCOMPARE(child<QMenu>(w, "menuHelp")->title(), QStringLiteral("帮助(&H)"));
    QCOMPARE(child<QAction>(w, "menuSearchWindow")->text(), QStringLiteral("资料检索分析窗口"));
    child<QAction>(w, "menuSearchWindow")->trigger();
    QVERIFY(FormIsLoaded(FormNames::Search));
    QCOMPARE(child<QAction>(w, "menuMerge")->text(), QStringLiteral("PDF文件合并"));
    child<QAction>(w, "menuMerge")->trigger();
    QVERIFY(FormIsLoaded(FormNames::Merge));
    // The merge window is shown as well as loaded.
    QVERIFY(LoadedForm(FormNames::Merge)->isVisible());
}

void DownloadWindowTest::settingsDialogUpdatesTheLoadedWindow()
{
    fFileDownload *w = window();
    auto *threads = child<QComboBox>(w, "Combo1");
    threads->setCurrentIndex(4);
    OptionValues values = CurrentOptionValues();
    values.downloadMode = 1;
    // ApplyOptions updates the loaded window at once: label, thread box and scheduler.
    QVERIFY(ApplyOptions(values));
    QCOMPARE(child<QLabel>(w, "Label7")->text(), QStringLiteral("下载方式：1"));
    QVERIFY(!threads->isEnabled());
    values.downloadMode = 2;
    QVERIFY(ApplyOptions(values));
    QCOMPARE(child<QLabel>(w, "Label7")->text(), QStringLiteral("下载方式：2"));
    QVERIFY(threads->isEnabled());
    // Going back to mode 2 enables the box but keeps the "1" that mode 1 set, and the scheduler's
    // thread count follows it.
    QCOMPARE(threads->currentText(), QStringLiteral("1"));
    QCOMPARE(w->scheduler().threadCount(), 1);
    QCOMPARE(w->scheduler().downloadMode(), 2);
}

void DownloadWindowTest::settingsMenuOpensTheDialog()
{
    fFileDownload *w = window();
    w->show();
    bool seen = false;
    // trigger() opens a modal dialog that runs its own event loop, so the check is queued to run
    // inside that loop; a failed QVERIFY there leaves only the lambda, which is why seen is
    // checked afterwards.
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("fOption"));
        seen = true;
        child<QRadioButton>(dialog, "Option1")->click();
        // Choosing mode 1 and clicking Command1 applies it, closes the dialog and lets trigger()
        // return.
        child<QPushButton>(dialog, "Command1")->click();
    });
    child<QAction>(w, "menuOptions")->trigger();
    QVERIFY(seen);
    QCOMPARE(child<QLabel>(w, "Label7")->text(), QStringLiteral("下载方式：1"));
    QVERIFY(!child<QComboBox>(w, "Combo1")->isEnabled());
    QCOMPARE(ReadSetting(Keys::DownloadMode), QStringLiteral("1"));
}

void DownloadWindowTest::closeMenuEntryCloses()
{
    fFileDownload *w = window();
    w->show();
    QCOMPARE(child<QAction>(w, "menuCloseWindow")->text(), QStringLiteral("关闭本下载窗口"));
    child<QAction>(w, "menuCloseWindow")->trigger();
    QVERIFY(!w->isVisible());
    // The trigger closes the window and queues its deletion; running deferred deletions shows the
    // form unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FormIsLoaded(FormNames::Download));
}

void DownloadWindowTest::downloadListOption_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorStart");
    // The built program is started from PATENTDL_BIN_DIR: a wrong argument count exits 2 with a
    // usage line, an unreadable list exits 1 naming the file.
    QTest::newRow("without its file") << QStringList{"--download-list"} << 2 << "usage: patentdl";
    QTest::newRow("with more than its file") << QStringList{"--download-list", "a", "b"} << 2 << "usage: patentdl";
    QTest::newRow("a file that cannot be read") << QStringList{"--download-list", "/nonexistent/list.txt"} << 1
                                                << "patentdl: cannot read /nonexistent/list.txt";
}

void DownloadWindowTest::downloadListOption()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, errorStart);
    QProcess process;
    process.start(qEnvironmentVariable("PATENTDL_BIN_DIR") + QStringLiteral("/patentdl"), args);
    // The process gets up to 20 seconds to finish.
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), exitCode);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.contains(errorStart), qPrintable(err));
}

void DownloadWindowTest::closedWindowComesBackWithItsList_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("启动时恢复上次的下载列表 checked") << true;
    QTest::newRow("unchecked: the window opens empty") << false;
}

// The close keeps the list as it was before the stop command failed the
// running rows; the next window brings the rows back, a downloading one as
// waiting.
void DownloadWindowTest::closedWindowComesBackWithItsList()
{
    QFETCH(bool, restore);
    fFileDownload *w = window();
    addRow(QStringLiteral("done"), DownloadState::Done);
    addRow(QStringLiteral("running"), DownloadState::Downloading);
    if (!restore)
        child<QAction>(w, "menuRestoreList")->trigger();
    m_prompter->queueAnswer(true); // force the close
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FormIsLoaded(FormNames::Download));

    w = window();
    DownloadList &list = w->downloadList();
    if (!restore) {
        QCOMPARE(list.count(), 0);
        return;
    }
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.at(0).name, QStringLiteral("done"));
    QCOMPARE(list.at(0).state, DownloadState::Done);
    QCOMPARE(list.at(1).state, DownloadState::Waiting);
    // The restored window starts with panel 5 empty.
    QVERIFY(w->statusPanelText(5).isEmpty());
}

void DownloadWindowTest::statusPanelTwo()
{
    fFileDownload *w = window();
    QStringList opened;
    // Opened paths are collected instead of starting a browser.
    w->setBrowserOpener([&](const QString &text) { opened << text; });
    addRow(QStringLiteral("here"), DownloadState::Done);
    addRow(QStringLiteral("gone"), DownloadState::Done);
    QFile file(m_dir->filePath(QStringLiteral("here.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    w->statusPanelClicked(2); // empty: nothing
    QVERIFY(opened.isEmpty());
    w->rowClicked(0);
    // Clicking a row whose file exists shows its path in panel 2, and clicking the panel then
    // opens that path.
    QCOMPARE(w->statusPanelText(2), file.fileName());
    w->statusPanelClicked(2);
    QCOMPARE(opened, QStringList{file.fileName()});
    w->rowClicked(1);
    // The row named "gone" has no file, so panel 2 is cleared.
    QCOMPARE(w->statusPanelText(2), QString());
    // Status text shown through the context replaces whatever the row click put there.
    w->scheduler().context().showStatus(2, QStringLiteral("正在下载:x"));
    QCOMPARE(w->statusPanelText(2), QStringLiteral("正在下载:x"));
}

void DownloadWindowTest::panelTwoSaysHowARowEnded_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<int>("closeAfter");
    QTest::addColumn<QString>("panel");
    for (const char *mode : {"1", "2"}) {
        QTest::addRow("mode %s, done", mode) << mode << QByteArray("HTTP/1.1 200 OK") << -1 << "完成下载:EP1";
        QTest::addRow("mode %s, HTTP 404", mode)
            << mode << QByteArray("HTTP/1.1 404 Not Found") << -1 << "下载失败:EP1";
        // Rows with closeAfter 10 cut the body short as the row name says, and must end as a
        // failure like the 404.
        QTest::addRow("mode %s, body cut short", mode) << mode << QByteArray("HTTP/1.1 200 OK") << 10 << "下载失败:EP1";
    }
}

void DownloadWindowTest::panelTwoSaysHowARowEnded()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, statusLine);
    QFETCH(int, closeAfter);
    QFETCH(QString, panel);
    FixtureServer server;
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    reply.statusLine = statusLine;
    reply.closeAfter = closeAfter;
    server.setReply("/EP1.pdf", reply);
    WriteSetting(Keys::DownloadMode, mode);
    fFileDownload *w = window();
    // A 20 ms tick lets the transfer finish well inside the waits below.
    w->scheduler().setTickInterval(20);
    DownloadItem item;
    item.name = QStringLiteral("EP1");
    item.type = QStringLiteral("pdf");
    item.folder = m_dir->path() + QLatin1Char('/');
    item.key = server.url("/EP1.pdf");
    QVERIFY(w->downloadList().append(item));
    child<QPushButton>(w, "Command4")->click();
    // Waits up to 10 seconds for a final state, then until panel 2 carries the expected text.
    QTRY_VERIFY_WITH_TIMEOUT(w->downloadList().at(0).state == DownloadState::Done
                                 || w->downloadList().at(0).state == DownloadState::Failed,
                             10000);
    QTRY_COMPARE(w->statusPanelText(2), panel);
}

void DownloadWindowTest::importListFile()
{
    WriteSetting(Keys::SaveFolder, m_dir->path() + QLatin1Char('/'));
    fFileDownload *w = window();
    addRow(QStringLiteral("existing"), DownloadState::Done);
    const QString listPath = m_dir->filePath(QStringLiteral("list.txt"));
    QFile list(listPath);
    QVERIFY(list.open(QIODevice::WriteOnly));
    // The '#' line is skipped, the address of the existing row is skipped as a duplicate, a bare
    // address takes its name from the last path segment and the SaveFolder setting, and a
    // tab-separated line gives address, name, type, subfolder and referer.
    list.write("# addresses\n"
               "http://127.0.0.1:9/existing\n"
               "http://127.0.0.1:9/docs/EP1.pdf\n"
               "http://127.0.0.1:9/x\tnamed\tpdf\tsub\thttp://ref\n");
    list.close();

    // Returns the number of rows added, here 2 of the 3 addresses.
    QCOMPARE(w->importListFile(listPath), 2);
    QCOMPARE(names(), (QStringList{"existing", "EP1", "named"}));
    const DownloadList &rows = w->downloadList();
    QCOMPARE(rows.at(1).folder, m_dir->path() + QLatin1Char('/'));
    // The subfolder is placed under the save folder and given in native separators without a
    // trailing one.
    QCOMPARE(rows.at(2).folder, QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("sub"))));
    QCOMPARE(rows.at(2).referer, QStringLiteral("http://ref"));
    QCOMPARE(rows.at(1).state, DownloadState::Waiting);
    QCOMPARE(child<QLabel>(w, "Label1")->text(), QStringLiteral("3条"));
    QVERIFY(m_prompter->calls().isEmpty());

    // A file that cannot be read returns -1 and shows exactly one error prompt with some text.
    QCOMPARE(w->importListFile(m_dir->filePath(QStringLiteral("missing.txt"))), -1);
    QCOMPARE(m_prompter->calls().size(), 1);
    QCOMPARE(m_prompter->calls().first().kind, QStringLiteral("error"));
    QVERIFY(!m_prompter->calls().first().text.isEmpty());

    // Through the menu: the chosen file is read the same way.
    m_prompter->clear();
    m_prompter->queueAnswer(QStringList{listPath});
    child<QAction>(w, "menuImportList")->trigger();
    QCOMPARE(child<QAction>(w, "menuImportList")->text(), QStringLiteral("导入网址列表..."));
    // The menu path reads the same file and every address is already present, so the count stays
    // 3.
    QCOMPARE(rows.count(), 3); // every row is there already
    QCOMPARE(m_prompter->calls().size(), 1);
    QCOMPARE(m_prompter->calls().first().kind, QStringLiteral("openFiles"));
}

void DownloadWindowTest::layoutCoversTheListWithTheLoginPanel()
{
    fFileDownload *w = window();
    w->showNormal();
    w->resize(900, 600);
    QTRY_COMPARE(w->size(), QSize(900, 600));
    auto *strip = child<QFrame>(w, "Picture3");
    QCOMPARE(strip->x(), 1);                                   // 20 twips
    QCOMPARE(strip->width(), w->frameGeometry().width() - 20); // 300 twips narrower than the window
    QCOMPARE(w->view()->y(), strip->geometry().bottom() + 1);
    QCOMPARE(w->view()->width(), strip->width());
    // The login panel has the view's exact geometry, so it covers the list.
    QCOMPARE(child<QFrame>(w, "PicWebBK")->geometry(), w->view()->geometry());
    QVERIFY(w->view()->geometry().bottom() < w->centralWidget()->height());
    w->resize(1000, 700);
    // After a resize the view's width follows the window again.
    QTRY_COMPARE(w->view()->width(), w->frameGeometry().width() - 20);
    QCOMPARE(child<QFrame>(w, "PicWebBK")->geometry(), w->view()->geometry());
}

void DownloadWindowTest::downloadsEndToEnd()
{
    FixtureServer server;
    const QString listPath = m_dir->filePath(QStringLiteral("list.txt"));
    QFile list(listPath);
    QVERIFY(list.open(QIODevice::WriteOnly));
    for (int i = 0; i < 5; ++i) {
        const QByteArray path = "/EP" + QByteArray::number(i) + ".pdf";
        server.setReply(path, FixtureServer::ok(PdfBody, "application/pdf"));
        // Each line holds a main address and a mirror joined by '|', and that joined text becomes
        // the row's key.
        list.write(server.url(path).toUtf8() + "|" + server.url(path + "?mirror").toUtf8() + "\n");
    }
    FixtureServer::Reply missing = FixtureServer::ok("no", "text/plain");
    missing.statusLine = "HTTP/1.1 404 Not Found";
    server.setReply("/EP3.pdf", missing);
    list.close();
    WriteSetting(Keys::SaveFolder, m_dir->filePath(QStringLiteral("out")) + QLatin1Char('/'));
    // A 10 MB ceiling leaves the 209-byte bodies well under the limit.
    Runtime().maxFileSizeMB = 10;

    fFileDownload *w = window();
    w->show();
    w->scheduler().setTickInterval(20);
    QCOMPARE(w->importListFile(listPath), 5);
    // With sound on, the cue player must record cue 102 during the run.
    child<QCheckBox>(w, "Check6")->setChecked(true);
    child<QPushButton>(w, "Command4")->click();
    QVERIFY(w->scheduler().dispatcherOn());
    // The dispatcher switches itself off once no row is left to download.
    QTRY_VERIFY_WITH_TIMEOUT(!w->scheduler().dispatcherOn(), 10000);
    // EP3 answers 404, so four rows finish and one fails.
    QTRY_COMPARE(w->statusPanelText(4), QStringLiteral("总数:5 正在下载:0 等待:0 已完成:4 失败:1"));
    QTRY_VERIFY(child<QFrame>(w, "Shape1")->isHidden());
    QVERIFY(m_cues.contains(102));
    for (int row = 0; row < 5; ++row) {
        const DownloadItem &item = w->downloadList().at(row);
        if (item.name == QLatin1String("EP3"))
            continue;
        QCOMPARE(item.percent, QStringLiteral("100%"));
        // Each finished file has exactly the body's 209 bytes.
        QCOMPARE(QFile(TargetPath(item)).size(), qint64(PdfBody.size()));
    }

    // Queue the failure again: it goes back to waiting with its mirror first.
    const int failed = w->downloadList().rowOfKey(server.url("/EP3.pdf") + QLatin1Char('|')
                                                  + server.url("/EP3.pdf?mirror"));
    QVERIFY(failed >= 0);
    QCOMPARE(w->downloadList().at(failed).state, DownloadState::Failed);
    child<QAction>(w, "menuRedownloadFailed")->trigger();
    QCOMPARE(w->downloadList().at(failed).state, DownloadState::Waiting);
    // Queuing the failure again makes it waiting and moves the mirror to the front of its key.
    QVERIFY(w->downloadList().at(failed).key.startsWith(server.url("/EP3.pdf?mirror")));

    // Export the names of the rows not yet done.
    const QString exported = m_dir->filePath(QStringLiteral("todo.txt"));
    m_prompter->queueAnswer(exported);
    child<QAction>(w, "menuExportUnfinished")->trigger();
    QFile names(exported);
    QVERIFY(names.open(QIODevice::ReadOnly));
    // Only EP3 is unfinished, written as its name followed by CRLF.
    QCOMPARE(names.readAll(), QByteArray("EP3\r\n"));
}

void DownloadWindowTest::progressOnTenThousandRowsIsThrottled()
{
    fFileDownload *w = window();
    w->showNormal();
    w->resize(1000, 600);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    DownloadList &list = w->downloadList();
    for (int i = 0; i < 10000; ++i)
        addRow(QStringLiteral("row%1").arg(i), DownloadState::Waiting);
    // Rows 0 to 2 are on screen and rows 9000 to 9002 far below it; all six are marked
    // downloading.
    for (int row : {0, 1, 2, 9000, 9001, 9002})
        list.setState(row, DownloadState::Downloading);
    // Waiting two repaint intervals lets the setup's pending repaint finish before any counting
    // starts.
    QTest::qWait(2 * DownloadView::RepaintIntervalMs);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&list, &QAbstractItemModel::layoutChanged);
    PaintCounter counter(w->view()->viewport());

    // Rows far below the shown ones never cause a paint.
    for (int step = 1; step <= 300; ++step) {
        for (int row : {9000, 9001, 9002})
            list.modify(row, [step](DownloadItem &item) {
                item.size = QStringLiteral("300000");
                item.received = QString::number(step * 1000);
                item.percent = QString::number(step / 3) + QLatin1Char('%');
            });
        QCoreApplication::processEvents();
    }
    QTest::qWait(2 * DownloadView::RepaintIntervalMs);
    // 300 rounds of changes to rows far below the shown ones cause no paint at all.
    QCOMPARE(counter.paints, 0);

    // Shown rows are repainted, but far less often than they change, and
    // their last state is what is drawn in the end.
    for (int step = 1; step <= 300; ++step) {
        for (int row : {0, 1, 2})
            list.setReceived(row, QString::number(step * 1000));
        QCoreApplication::processEvents();
    }
    // Waits until the view has no repaint pending, so the last state has been drawn.
    QTRY_VERIFY(!w->view()->repaintPending());
    QVERIFY(counter.paints >= 1);
    // Rows 0 to 2 change 300 times each, 900 changes, yet at most 90 paints are allowed: no more
    // than one per ten changes.
    QVERIFY2(counter.paints <= 900 / 10, qPrintable(QString::number(counter.paints)));
    // The updates never fall back to a model reset or a layout change.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(layouts.count(), 0);
}

PATENTDL_TEST_MAIN(DownloadWindowTest)
#include "tst_downloadwindow.moc"
