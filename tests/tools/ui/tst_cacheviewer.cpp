/*
 * Exercises CacheViewer, ClearBrowserCache and the cache window on cache folders written into a
 * temporary root that holds one home folder per user. init starts fresh settings and makes homes
 * for me, ann and bob. locations() pairs this user's cache and home with a provider that returns
 * m_homes, so a test can append a user before it builds a viewer. Each test writes entries through
 * CacheFixture, lists them with listMine or listAll, then deletes and checks the files on disk
 * together with the viewer's rows, folders and count text. cleanup drops the root and everything
 * written under it.
 */
#include "support/cachefixture.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"
#include "tools/cachetools.h"
#include "tools/cacheviewer.h"
#include "tools/ui/cachewindow.h"
#include "tools/ui/copydialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>

// The cache viewer over caches the tests build: this profile's entries under
// a fake home, and other users' copies of the same folder under fake homes.
class CacheViewerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void myCacheRowsShowAddressTypeSizeAndPath();
    void deleteAllKeepsCookiesAndRemovesEntries();
    void deleteSelectedTakesExactlyThoseRows();
    void brokenEnumerationShowsInTheCount();
    void allUsersListsEachReadableProfile();
    void allUsersDeleteKeepsTextFilesAndBookkeeping();
    void linkOutOfAHomeIsNotAProfile();
    void clearBrowserCacheMessageOnlyFromTheMenus_data();
    void clearBrowserCacheMessageOnlyFromTheMenus();
    void windowSortsAndCopiesTheChosenFiles();

private:
    // Every home lies under the temporary root, so no test reaches the real home folder.
    QString home(const QString &user) const { return m_root->path() + QStringLiteral("/home/") + user; }
    QString cacheOf(const QString &user) const { return home(user) + RelativeCache; }
    CacheLocations locations();

    // Cache path relative to a home, the same for every user, so cacheOf(user) is where listAll
    // looks for that user's profile.
    static inline const QString RelativeCache = QStringLiteral("/.cache/app/QtWebEngine/p/Cache/Cache_Data");
    std::unique_ptr<QTemporaryDir> m_root;
    // Returned by the provider in locations() on each call, so a user appended here before a
    // viewer is built is seen by it.
    QList<UserHome> m_homes;
};

void CacheViewerTest::init()
{
    UseFreshSettings();
    m_root = std::make_unique<QTemporaryDir>();
    m_homes = {{QStringLiteral("me"), home(QStringLiteral("me"))},
               {QStringLiteral("ann"), home(QStringLiteral("ann"))},
               {QStringLiteral("bob"), home(QStringLiteral("bob"))}};
    // A failed mkpath fails init, so the test body does not run on missing homes.
    for (const UserHome &user : std::as_const(m_homes))
        QVERIFY(QDir().mkpath(user.home));
}

void CacheViewerTest::cleanup()
{
    // Removing the root deletes every home and cache, so the next test starts empty.
    m_root.reset();
}

CacheLocations CacheViewerTest::locations()
{
    // The provider captures this and reads m_homes when the viewer calls it, not when the
    // locations are built.
    return {cacheOf(QStringLiteral("me")), home(QStringLiteral("me")), [this] { return m_homes; }};
}

void CacheViewerTest::myCacheRowsShowAddressTypeSizeAndPath()
{
    const QString cache = cacheOf(QStringLiteral("me"));
    // An entry keyed with a "1/0/" prefix before the address. The viewer shows the address without
    // that prefix, and takes the type from the path's extension with the query ignored, so this
    // row is "pdf" and the next one "php".
    const QString pdf = CacheFixture::writeEntry(cache, QStringLiteral("00000000000000a1"),
                                                 "1/0/http://host/doc/a.pdf?x=1", QByteArray(1000, 'p'));
    CacheFixture::writeEntry(cache, QStringLiteral("00000000000000a2"), "1/0/http://host/view.php?id=7");

    CacheViewer viewer(locations());
    // Before any listing the count label holds its starting text.
    QCOMPARE(viewer.countText(), QStringLiteral("000"));
    viewer.listMine();
    QCOMPARE(viewer.tag(), MyCacheTag);
    QCOMPARE(viewer.countText(), QStringLiteral("共有2 个文件"));
    const CacheRow &row = viewer.rows().rows().at(0);
    QCOMPARE(row.url, QStringLiteral("http://host/doc/a.pdf?x=1"));
    QCOMPARE(row.type, QStringLiteral("pdf"));
    // Size is the entry file's size on disk, shown as decimal text.
    QCOMPARE(row.size, QString::number(QFileInfo(pdf).size()));
    QCOMPARE(row.path, pdf);
    QCOMPARE(viewer.rows().rows().at(1).type, QStringLiteral("php"));
    QCOMPARE(viewer.rows().headerData(2, Qt::Horizontal).toString(), QStringLiteral("SIZE(Byte)"));
}

void CacheViewerTest::deleteAllKeepsCookiesAndRemovesEntries()
{
    const QString cache = cacheOf(QStringLiteral("me"));
    // Entry a1 also gets a second stream file, a2's address contains COOKIE and index is
    // bookkeeping. deleteAll must remove a1 and its stream and keep the other two.
    const QString pdf = CacheFixture::writeEntry(cache, QStringLiteral("00000000000000a1"), "1/0/http://host/p/1.pdf");
    CacheFixture::writeFile(cache + QStringLiteral("/00000000000000a1_1"), "stream");
    const QString cookie = CacheFixture::writeEntry(cache, QStringLiteral("00000000000000a2"),
                                                    "1/0/http://host/setCOOKIE?a=1");
    CacheFixture::writeFile(cache + QStringLiteral("/index"), "i");

    CacheViewer viewer(locations());
    viewer.listMine();
    viewer.deleteAll();
    QVERIFY(!QFileInfo::exists(pdf));
    QVERIFY(!QFileInfo::exists(cache + QStringLiteral("/00000000000000a1_1")));
    QVERIFY(QFileInfo::exists(cookie));
    QVERIFY(QFileInfo::exists(cache + QStringLiteral("/index")));
    // Listed again at once.
    QCOMPARE(viewer.rows().rowCount(), 1);
    // The one row left is the cookie entry.
    QCOMPARE(viewer.countText(), QStringLiteral("共有1 个文件"));
}

void CacheViewerTest::deleteSelectedTakesExactlyThoseRows()
{
    const QString cache = cacheOf(QStringLiteral("me"));
    QStringList paths;
    for (int i = 1; i <= 4; ++i)
        paths.append(CacheFixture::writeEntry(cache, QStringLiteral("000000000000000%1").arg(i),
                                              QByteArray("1/0/http://host/") + QByteArray::number(i)));
    CacheViewer viewer(locations());
    viewer.listMine();
    // Indices are list rows, not keys: rows 0 and 3 go, the middle two stay, and two rows remain.
    viewer.deleteRows({0, 3});
    QVERIFY(!QFileInfo::exists(paths.at(0)));
    QVERIFY(QFileInfo::exists(paths.at(1)));
    QVERIFY(QFileInfo::exists(paths.at(2)));
    QVERIFY(!QFileInfo::exists(paths.at(3)));
    QCOMPARE(viewer.rows().rowCount(), 2);
}

void CacheViewerTest::brokenEnumerationShowsInTheCount()
{
    // A plain file where the cache folder should be makes the listing fail, and the count text
    // then carries an error prefix with zero files.
    QVERIFY(CacheFixture::writeFile(cacheOf(QStringLiteral("me")), "not a folder"));
    CacheViewer viewer(locations());
    viewer.listMine();
    QCOMPARE(viewer.countText(), QStringLiteral("出错!!!共有0 个文件"));
}

void CacheViewerTest::allUsersListsEachReadableProfile()
{
    CacheFixture::writeEntry(cacheOf(QStringLiteral("me")), QStringLiteral("00000000000000a1"), "1/0/http://h/a.gif");
    CacheFixture::writeFile(cacheOf(QStringLiteral("bob")) + QStringLiteral("/sub/page.htm"), "<html>");
    CacheFixture::writeFile(cacheOf(QStringLiteral("bob")) + QStringLiteral("/index.txt"), "kept");
    // ann has no cache; a provider row without a folder is ignored.
    m_homes.append({QStringLiteral("ghost"), home(QStringLiteral("ghost"))});

    CacheViewer viewer(locations());
    viewer.listAll();
    QCOMPARE(viewer.tag(), AllCachesTag);
    // Only homes with a cache folder become profiles: me and bob, in provider order. ann and ghost
    // have none.
    QCOMPARE(viewer.profileFolders().rowCount(), 2);
    QCOMPARE(viewer.profileFolders().item(0, 0)->text(), QStringLiteral("me"));
    QCOMPARE(viewer.profileFolders().item(1, 0)->text(), QStringLiteral("bob"));
    QCOMPARE(viewer.profileFolders().item(1, 1)->text(), cacheOf(QStringLiteral("bob")));
    // Subfolders of a profile's cache are listed on their own, and bob's sub is the only one.
    QCOMPARE(viewer.cacheFolders().rowCount(), 1);
    QCOMPARE(viewer.cacheFolders().item(0)->text(), cacheOf(QStringLiteral("bob")) + QStringLiteral("/sub"));

    const QList<CacheRow> &rows = viewer.rows().rows();
    // Three rows: me's entry, bob's index.txt and bob's sub/page.htm. Here the URL column holds a
    // user prefix and the profile name, the type comes from the extension, and 6 is the length of
    // "<html>".
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).url, QStringLiteral("用户:me"));
    QCOMPARE(rows.at(1).url, QStringLiteral("用户:bob"));
    QCOMPARE(rows.at(1).path, cacheOf(QStringLiteral("bob")) + QStringLiteral("/index.txt"));
    QCOMPARE(rows.at(1).type, QStringLiteral("txt"));
    QCOMPARE(rows.at(2).type, QStringLiteral("htm"));
    QCOMPARE(rows.at(2).size, QStringLiteral("6"));
    QCOMPARE(viewer.countText(), QStringLiteral("共有3 个文件"));
}

void CacheViewerTest::allUsersDeleteKeepsTextFilesAndBookkeeping()
{
    const QString cache = cacheOf(QStringLiteral("ann"));
    // A nested page, text and index bookkeeping files, an entry file and a COOKIES.TXT in a
    // subfolder, all in ann's cache.
    for (const char *file : {"/sub/deeper/page.htm", "/index.txt", "/index", "/index-dir/the-real-index",
                             "/0000000000000001_0", "/keep/COOKIES.TXT"})
        QVERIFY(CacheFixture::writeFile(cache + QLatin1String(file), "x"));

    CacheViewer viewer(locations());
    viewer.listAll();
    viewer.deleteAll();
    QVERIFY(!QFileInfo::exists(cache + QStringLiteral("/sub/deeper/page.htm")));
    QVERIFY(!QFileInfo::exists(cache + QStringLiteral("/0000000000000001_0")));
    // Emptied folders go, from the bottom up; the cache folder itself stays.
    QVERIFY(!QFileInfo::exists(cache + QStringLiteral("/sub")));
    QVERIFY(QFileInfo(cache).isDir());
    // The text files and index bookkeeping stay, the COOKIES.TXT in its own folder among them.
    for (const char *kept : {"/index.txt", "/index", "/index-dir/the-real-index", "/keep/COOKIES.TXT"})
        QVERIFY2(QFileInfo::exists(cache + QLatin1String(kept)), kept);
    // The list is refreshed in the all-users view and shows the four kept files.
    QCOMPARE(viewer.rows().rowCount(), 4);
    QCOMPARE(viewer.tag(), AllCachesTag);
}

void CacheViewerTest::linkOutOfAHomeIsNotAProfile()
{
    QTemporaryDir elsewhere;
    QVERIFY(CacheFixture::writeFile(elsewhere.filePath(QStringLiteral("precious.bin")), "x"));
    const QString cache = cacheOf(QStringLiteral("bob"));
    QVERIFY(QDir().mkpath(QFileInfo(cache).absolutePath()));
    // bob's cache path is a symbolic link to a folder outside every home.
    QVERIFY(QFile::link(elsewhere.path(), cache));

    CacheViewer viewer(locations());
    viewer.listAll();
    // A link leading out of a home is not taken as a profile, so deleteAll has nothing of bob's to
    // walk and the outside file survives.
    QCOMPARE(viewer.profileFolders().rowCount(), 0);
    viewer.deleteAll();
    QVERIFY(QFileInfo::exists(elsewhere.filePath(QStringLiteral("precious.bin"))));
}

void CacheViewerTest::clearBrowserCacheMessageOnlyFromTheMenus_data()
{
    QTest::addColumn<bool>("showMessage");
    QTest::newRow("program end: silent") << false;
    QTest::newRow("menu: message") << true;
}

void CacheViewerTest::clearBrowserCacheMessageOnlyFromTheMenus()
{
    QFETCH(bool, showMessage);
    const QString mine = CacheFixture::writeEntry(cacheOf(QStringLiteral("me")), QStringLiteral("00000000000000a1"),
                                                  "1/0/http://h/a.pdf");
    const QString theirs = cacheOf(QStringLiteral("ann")) + QStringLiteral("/x/page.htm");
    QVERIFY(CacheFixture::writeFile(theirs, "x"));

    // Records every message shown while it lives, in place of a window.
    FakePrompter prompts;
    // This user's entry and another user's file both go, whether or not a message is asked for.
    ClearBrowserCache(showMessage, locations());
    QVERIFY(!QFileInfo::exists(mine));
    QVERIFY(!QFileInfo::exists(theirs));
    const QList<FakePrompter::Call> expected = showMessage
        ? QList<FakePrompter::Call>{{QStringLiteral("info"), CacheClearedText}}
        : QList<FakePrompter::Call>{};
    // Exactly one info message with CacheClearedText when asked for, none otherwise.
    QCOMPARE(prompts.calls(), expected);
}

void CacheViewerTest::windowSortsAndCopiesTheChosenFiles()
{
    const QString cache = cacheOf(QStringLiteral("me"));
    CacheFixture::writeEntry(cache, QStringLiteral("00000000000000a1"), "1/0/http://h/big.pdf", QByteArray(5000, 'b'));
    CacheFixture::writeEntry(cache, QStringLiteral("00000000000000a2"), "1/0/http://h/small.gif", QByteArray(20, 's'));
    CacheFixture::writeEntry(cache, QStringLiteral("00000000000000a3"), "1/0/http://h/mid.htm", QByteArray(800, 'm'));

    fIEcache window(locations());
    QCOMPARE(window.windowTitle(), QStringLiteral("IE浏览器Cookie 缓存和历史列表-Vornix欧洲专利检索批量下载管理器"));
    // Command1 lists this user's cache into the window.
    window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("共有3 个文件"));

    QTreeView *list = window.mainList();
    auto sizes = [&] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown.append(list->model()->index(row, CacheRowModel::Size).data().toString());
        return shown;
    };
    // Emitting the header's signal sorts the list as a click would. The first sort is ascending,
    // and the second gives the same rows in reverse.
    emit list->header()->sectionClicked(CacheRowModel::Size);
    const QStringList first = sizes();
    emit list->header()->sectionClicked(CacheRowModel::Size);
    const QStringList second = sizes();
    QStringList reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(second, reversed);
    // Ascending sizes read as integers; the bodies are 20, 800 and 5000 bytes.
    QVERIFY(first.at(0).toInt() < first.at(1).toInt() && first.at(1).toInt() < first.at(2).toInt());

    // "复制选中..." hands the chosen rows' files to the copy dialog.
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(list->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QString caption;
    QStringList files;
    // The click does not return until the copy dialog closes, so a zero-delay timer queued
    // beforehand runs inside that wait to read the dialog and close it.
    QTimer::singleShot(0, &window, [&] {
        auto *dialog = window.findChild<Form_Copy_Move *>();
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        files = dialog->files();
        dialog->close();
    });
    window.findChild<QPushButton *>(QStringLiteral("Command6"))->click();
    // The caption carries the number of chosen rows.
    QCOMPARE(caption, QStringLiteral("复制文件：2 个文件..."));
    // filePaths maps the view's rows after sorting, here rows 0 and 2, to their files in that
    // order.
    QCOMPARE(files, window.viewer().filePaths({0, 2}));
    // The second click sorted the largest first.
    QVERIFY(QFileInfo(files.at(0)).size() > QFileInfo(files.at(1)).size());
}

PATENTDL_TEST_MAIN(CacheViewerTest)
#include "tst_cacheviewer.moc"
