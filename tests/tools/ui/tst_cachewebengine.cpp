/*
 * Runs the real web engine against a local fixture server to check the cache tools end to end.
 * initTestCase serves a cacheable page that links a stylesheet and sets a cookie, plus a check
 * page marked no-store; load navigates the shared pane and waits up to 20 seconds for it to settle
 * on that address. One test lists the engine's cache entries through the viewer, deletes them in
 * both views and checks that the server's hit count rises on each reload while the cookie
 * survives. The other finds the view and clear actions in the search and download windows' menus
 * and the clearing on program exit, with messages recorded by FakePrompter.
 */
#include "download/downloadqueue.h"
#include "search/patentlist.h"
#include "shell/handofftarget.h"
#include "support/testservices.h"
#include "base/eventwait.h"
#include "ui/mainwindows.h"
#include "browser/webengine/browserprofile.h"
#include "browser/webengine/webenginepane.h"
#include "support/webenginetestmain.h"
#include "download/ui/downloadwindow.h"
#include "search/searchhost.h"
#include "search/ui/searchwindow.h"
#include "shell/toolsentries.h"
#include "support/fakeprompter.h"
#include "support/fixtureserver.h"
#include "tools/cachetools.h"
#include "tools/cacheviewer.h"
#include "tools/ui/cachewindow.h"
#include "tools/simplecache.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

// The viewer on the real browser cache: a page load leaves entries, they are
// listed and deleted, the browser fetches the page again afterwards and its
// cookie is still sent.
class CacheWebEngineTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void loadedPageIsListedDeletedAndFetchedAgain();
    void menusAndExitUseTheTools();

private:
    bool load(const QString &address);
    bool cached(const QString &address) const;
    // Loads the page; true when its request carried the fixture's cookie.
    bool cookieSentTo(const QByteArray &path);

    std::unique_ptr<FixtureServer> m_server;
    std::unique_ptr<WebEnginePane> m_pane;
};

void CacheWebEngineTest::initTestCase()
{
    m_server = std::make_unique<FixtureServer>();
    FixtureServer::Reply page = FixtureServer::ok("<html><head><link rel='stylesheet' href='/style.css'></head>"
                                                  "<body>cached page</body></html>",
                                                  "text/html");
    // max-age lets the engine store the page, so an entry appears; the cookie lasts an hour on
    // every path.
    page.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
    page.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("keep=1; Max-Age=3600; Path=/")));
    m_server->setReply("/page", page);
    FixtureServer::Reply style = FixtureServer::ok("body { color: black }", "text/css");
    style.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
    m_server->setReply("/style.css", style);
    FixtureServer::Reply check = FixtureServer::ok("<html><body>check</body></html>", "text/html");
    // no-store keeps /check out of the cache, so each load of it reaches the server and its
    // request shows the Cookie header.
    check.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    m_server->setReply("/check", check);
    m_pane = std::make_unique<WebEnginePane>();
    m_pane->setSilent(true);
}

void CacheWebEngineTest::cleanupTestCase()
{
    m_pane.reset();
    m_server.reset();
}

bool CacheWebEngineTest::load(const QString &address)
{
    m_pane->navigate(address);
    // Done only when the pane is idle and shows exactly the requested address; a timeout gives
    // false.
    return WaitProcessingEvents([&] { return !m_pane->busy() && m_pane->address() == address; }, 20000)
        == WaitEnd::Done;
}

bool CacheWebEngineTest::cached(const QString &address) const
{
    // Lists the engine's cache folder afresh on each call, so QTRY can poll it until the
    // background write lands.
    const CacheListing listing = ListCacheEntries(BrowserHttpCacheFolder());
    return std::any_of(listing.entries.cbegin(), listing.entries.cend(),
                       [&](const CacheEntry &entry) { return entry.address == address; });
}

void CacheWebEngineTest::loadedPageIsListedDeletedAndFetchedAgain()
{
    const QString page = m_server->url("/page");
    // The engine's cache has to lie under the home passed to the viewer below, or the viewer would
    // not treat it as this user's.
    QVERIFY(BrowserHttpCacheFolder().startsWith(QDir::homePath()));
    QVERIFY(load(page));
    // Hit counts show whether a load reached the network: 1 here, then 2 and 3 after each
    // deletion.
    QCOMPARE(m_server->hits("/page"), 1);
    // The engine writes its entries in the background.
    QTRY_VERIFY_WITH_TIMEOUT(cached(page), 20000);

    // Only our own home stands in for the machine's users.
    CacheViewer viewer(CacheLocations{BrowserHttpCacheFolder(), QDir::homePath(), [] {
                                          return QList<UserHome>{{QStringLiteral("me"), QDir::homePath()}};
                                      }});
    viewer.listMine();
    const QList<CacheRow> &rows = viewer.rows().rows();
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const CacheRow &r) { return r.url == page; });
    QVERIFY(row != rows.cend());
    QVERIFY(QFileInfo(row->path).isFile());
    QVERIFY(row->size.toLongLong() > 0);
    // The address /page has no extension, so the type column is empty.
    QCOMPARE(row->type, QString());

    viewer.deleteAll();
    QVERIFY(!cached(page));
    // The cookie the page set is still sent to a page that does not set it.
    QVERIFY(cookieSentTo("/check"));
    // The running browser fetches the page from the server again.
    QVERIFY(load(page));
    QCOMPARE(m_server->hits("/page"), 2);
    QTRY_VERIFY_WITH_TIMEOUT(cached(page), 20000);

    // The all-users view deletes the entry files too.
    viewer.listAll();
    const QList<CacheRow> &files = viewer.rows().rows();
    // In this view the listing includes the engine's entry files, whose names end in "_0".
    QVERIFY(std::any_of(files.cbegin(), files.cend(), [](const CacheRow &r) { return r.path.endsWith("_0"); }));
    viewer.deleteAll();
    QVERIFY(!cached(page));
    QVERIFY(cookieSentTo("/check"));
    QVERIFY(load(page));
    QCOMPARE(m_server->hits("/page"), 3);
}

bool CacheWebEngineTest::cookieSentTo(const QByteArray &path)
{
    // Only requests made after this point are checked.
    const qsizetype before = m_server->requests().size();
    if (!load(m_server->url(path)))
        return false;
    const QList<QByteArray> requests = m_server->requests().mid(before);
    return std::any_of(requests.cbegin(), requests.cend(), [&](const QByteArray &request) {
        // The raw request has to be a GET of exactly this path and carry keep=1 on a Cookie header
        // line.
        return request.startsWith("GET " + path + " ") && request.contains("\r\nCookie: keep=1");
    });
}

void CacheWebEngineTest::menusAndExitUseTheTools()
{
    // Search windows built below take their service host from the fixture server.
    SetSearchServiceHostForRun(m_server->url(""));
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("me"));
    const QString cache = home + QStringLiteral("/c/Cache_Data");
    const QString file = cache + QStringLiteral("/x/page.htm");
    // Makes one file in a subfolder of the temporary cache, so each clearing starts with a file to
    // remove.
    auto makeFile = [&] {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile made(file);
        return made.open(QIODevice::WriteOnly) && made.write("x") == 1;
    };
    // The locations point at the temporary root, so the menus and exit clear that folder, not the
    // engine's cache.
    InstallCacheTools(TestServices(), [&] {
        return CacheLocations{cache, home, [&] { return QList<UserHome>{{QStringLiteral("me"), home}}; }};
    });
    FakePrompter prompts;
    // Looks through every menu of the window's menu bar for an entry with exactly this text; null
    // when there is none.
    auto action = [](QWidget *window, const QString &text) -> QAction * {
        for (QAction *menu : window->findChild<QMenuBar *>()->actions()) {
            for (QAction *entry : menu->menu()->actions()) {
                if (entry->text() == text)
                    return entry;
            }
        }
        return nullptr;
    };

    {
        PatentList patents;
        fPatentWebEuropean search(
            patents, [] { return &DownloadListForHandOff(); }, TestServices().searchWindowCache());
        QAction *view = action(&search, QStringLiteral("查看IE浏览器缓存"));
        QVERIFY(view && view->isEnabled());
        bool opened = false;
        // The viewer opens inside trigger and stays there until closed, so a timer queued first
        // checks that it is modal and visible, then closes it to let trigger return.
        QTimer::singleShot(0, &search, [&] {
            auto *viewer = search.findChild<fIEcache *>();
            opened = viewer && viewer->isModal() && viewer->isVisible();
            if (viewer)
                viewer->close();
        });
        view->trigger();
        QVERIFY(opened);

        QVERIFY(makeFile());
        QAction *clear = action(&search, QStringLiteral("清空IE浏览器缓存"));
        QVERIFY(clear && clear->isEnabled());
        clear->trigger();
        QVERIFY(!QFileInfo::exists(file));
        // The menu clearing shows a single message.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("IE缓存清空完毕！")});
    }
    {
        DownloadQueue queue;
        fFileDownload downloads(queue, TestServices().downloadWindowTools());
        QAction *clear = action(&downloads, QStringLiteral("清空IE浏览器缓存"));
        QVERIFY(clear && clear->isEnabled());
        QVERIFY(makeFile());
        // Drops the message the search window's clearing left, so only this window's clearing is
        // checked.
        prompts.clear();
        clear->trigger();
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("IE缓存清空完毕！")});
    }

    // "退出软件": cleared without a message.
    QVERIFY(makeFile());
    prompts.clear();
    // Exiting the program clears the cache with no message at all.
    MainWindows::instance().exitProgram();
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(prompts.calls().isEmpty());
}

PATENTDL_WEBENGINE_TEST_MAIN(CacheWebEngineTest)
#include "tst_cachewebengine.moc"
