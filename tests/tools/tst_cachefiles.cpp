#include "support/cachefixture.h"
#include "support/testmain.h"
#include "tools/cacherows.h"
#include "tools/folderwalk.h"
#include "tools/simplecache.h"
#include "tools/urlfiletype.h"

#include <QTemporaryDir>

// The pure rules of the cache viewer and the reading of the cache folder:
// file types of addresses, the folder walks, entry files and the sort.
class CacheFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void urlFileType_data();
    void urlFileType();
    void addressOfKey_data();
    void addressOfKey();
    void entryFilesAreReadAndBadFilesSkipped();
    void unreadableCacheFolderIsABrokenListing();
    void deletingAnEntryRemovesItsSiblings();
    void walksListChildrenBeforeGrandchildren();
    void walksSkipSystemNamesAndLinks();
    void relativeFolderHasNoSubfolders();
    void sizeSortIsNumericBothWays();
    void textSortIgnoresCase();
};

void CacheFilesTest::urlFileType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");
    QTest::newRow("pdf with a query") << "http://h.example/doc/a.pdf?x=1"
                                      << "pdf";
    QTest::newRow("php with a query") << "http://h.example/view.php?id=7"
                                      << "php";
    QTest::newRow("last segment without a dot") << "http://h.example/a.dir/page"
                                                << "";
    QTest::newRow("windows cache path") << "C:\\cache\\file[1].htm"
                                        << "htm";
    QTest::newRow("local path") << "/var/cache/file[1].htm"
                                << "htm";
    QTest::newRow("seven characters are no type") << "/x/name.abcdefg"
                                                  << "";
    QTest::newRow("six characters are") << "/x/name.abcdef"
                                        << "abcdef";
    QTest::newRow("fragment cut first") << "https://h.example/a.html#part.x"
                                        << "html";
    QTest::newRow("address inside an address") << "res://ie.dll/x.htm://other/y.gif"
                                               << "htm";
    QTest::newRow("upper-case scheme mark") << "HTTP://H.EXAMPLE/A.PDF"
                                            << "PDF";
    QTest::newRow("host only") << "http://h.example.com"
                               << "com";
    QTest::newRow("seven-letter host end") << "http://h.example"
                                           << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("cache entry file") << "/c/Cache_Data/0123456789abcdef_0"
                                      << "";
}

void CacheFilesTest::urlFileType()
{
    QFETCH(QString, text);
    QFETCH(QString, type);
    QCOMPARE(UrlFileType(text), type);
}

void CacheFilesTest::addressOfKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain key") << "1/0/http://host/results?page=2"
                               << "http://host/results?page=2";
    QTest::newRow("double-keyed") << "1/0/_dk_http://a.example http://a.example http://host/x.pdf"
                                  << "http://host/x.pdf";
    QTest::newRow("bare address") << "https://host/a"
                                  << "https://host/a";
}

void CacheFilesTest::addressOfKey()
{
    QFETCH(QString, key);
    QFETCH(QString, address);
    QCOMPARE(AddressOfCacheKey(key), address);
}

void CacheFilesTest::entryFilesAreReadAndBadFilesSkipped()
{
    QTemporaryDir dir;
    const QString cache = dir.path() + QStringLiteral("/Cache_Data");
    const QString first = CacheFixture::writeEntry(cache, QStringLiteral("00000000000000a1"),
                                                   "1/0/http://host/doc/a.pdf", QByteArray(100, 'x'));
    CacheFixture::writeFile(cache + QStringLiteral("/00000000000000a1_1"), QByteArray(50, 'y'));
    CacheFixture::writeFile(cache + QStringLiteral("/00000000000000a1_s"), QByteArray(7, 'z'));
    CacheFixture::writeEntry(cache, QStringLiteral("00000000000000b2"), "1/0/_dk_http://s http://s http://host/b.htm");
    // Another magic, a header cut short, a key longer than the file, names
    // that are no entries.
    CacheFixture::writeFile(cache + QStringLiteral("/00000000000000c3_0"),
                            CacheFixture::entryBytes("1/0/http://host/c", "", 0x1122334455667788ULL));
    CacheFixture::writeFile(cache + QStringLiteral("/00000000000000d4_0"), QByteArray(10, '\0'));
    QByteArray tooLong = CacheFixture::entryBytes("1/0/http://host/d", "");
    qToLittleEndian<quint32>(5000, tooLong.data() + 12);
    CacheFixture::writeFile(cache + QStringLiteral("/00000000000000e5_0"), tooLong);
    CacheFixture::writeFile(cache + QStringLiteral("/index"), CacheFixture::entryBytes("1/0/http://host/i", ""));
    CacheFixture::writeFile(cache + QStringLiteral("/index-dir/the-real-index"), "idx");

    const CacheListing listing = ListCacheEntries(cache);
    QVERIFY(!listing.broken);
    QCOMPARE(listing.entries.size(), 2);
    QCOMPARE(listing.entries.at(0).address, QStringLiteral("http://host/doc/a.pdf"));
    QCOMPARE(listing.entries.at(0).filePath, first);
    const qint64 firstSize = CacheFixture::entryBytes("1/0/http://host/doc/a.pdf", QByteArray(100, 'x')).size() + 50
        + 7;
    QCOMPARE(listing.entries.at(0).size, firstSize);
    QCOMPARE(listing.entries.at(1).address, QStringLiteral("http://host/b.htm"));

    QVERIFY(!ListCacheEntries(dir.path() + QStringLiteral("/missing")).broken);
}

void CacheFilesTest::unreadableCacheFolderIsABrokenListing()
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("Cache_Data"));
    QVERIFY(CacheFixture::writeFile(notAFolder, "x"));
    const CacheListing listing = ListCacheEntries(notAFolder);
    QVERIFY(listing.broken);
    QVERIFY(listing.entries.isEmpty());
}

void CacheFilesTest::deletingAnEntryRemovesItsSiblings()
{
    QTemporaryDir dir;
    const QString entry = CacheFixture::writeEntry(dir.path(), QStringLiteral("00000000000000a1"), "1/0/http://h/a");
    CacheFixture::writeFile(dir.filePath(QStringLiteral("00000000000000a1_1")), "1");
    CacheFixture::writeFile(dir.filePath(QStringLiteral("00000000000000a1_s")), "s");
    const QString other = CacheFixture::writeEntry(dir.path(), QStringLiteral("00000000000000a2"), "1/0/http://h/b");
    QFile::setPermissions(entry, QFile::ReadOwner);

    DeleteCacheEntry(entry);
    QVERIFY(CacheEntryFiles(entry).isEmpty());
    QVERIFY(QFileInfo::exists(other));
}

void CacheFilesTest::walksListChildrenBeforeGrandchildren()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    for (const char *file : {"a/a1/deep.txt", "a/f1.bin", "b/f2.bin", "top.htm", "b/.hidden"})
        QVERIFY(CacheFixture::writeFile(root + QLatin1String(file), "x"));

    QStringList folders;
    CollectSubfolders(dir.path(), folders, true);
    QCOMPARE(folders, QStringList({root + "a", root + "b", root + "a/a1"}));
    QStringList shallow;
    CollectSubfolders(dir.path(), shallow, false);
    QCOMPARE(shallow, QStringList({root + "a", root + "b"}));

    QStringList files;
    CollectFiles(dir.path(), files, true);
    QCOMPARE(files,
             QStringList(
                 {root + "top.htm", root + "a/f1.bin", root + "a/a1/deep.txt", root + "b/.hidden", root + "b/f2.bin"}));
}

void CacheFilesTest::walksSkipSystemNamesAndLinks()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString root = dir.path() + QLatin1Char('/');
    for (const char *file : {"RECYCLER/r.bin", "sub/RECYCLER/deep.bin", "PageFile.sys", "sub/pagefile.sys", "keep.bin"})
        QVERIFY(CacheFixture::writeFile(root + QLatin1String(file), "x"));
    QVERIFY(CacheFixture::writeFile(outside.filePath(QStringLiteral("secret.bin")), "x"));
    QVERIFY(QFile::link(outside.path(), root + QStringLiteral("link")));

    // The temporary folder stands in for a file-system root.
    const RootTest isRoot = [&](const QString &folder) { return folder == root; };
    QStringList files;
    CollectFiles(dir.path(), files, true, isRoot);
    QCOMPARE(files, QStringList({root + "keep.bin", root + "link", root + "sub/RECYCLER/deep.bin"}));

    QStringList folders;
    CollectSubfolders(dir.path(), folders, true, isRoot);
    QCOMPARE(folders, QStringList({root + "sub", root + "sub/RECYCLER"}));
}

void CacheFilesTest::relativeFolderHasNoSubfolders()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("x/y")));
    QStringList folders;
    CollectSubfolders(QDir(QDir::currentPath()).relativeFilePath(dir.filePath(QStringLiteral("x"))), folders, true);
    QVERIFY(folders.isEmpty());
}

void CacheFilesTest::sizeSortIsNumericBothWays()
{
    QList<CacheRow> rows{
        {"a", "", "900", ""}, {"b", "", "10000", ""}, {"c", "", "0", ""}, {"d", "", "", ""}, {"e", "", "85", ""}};
    SortCacheRows(rows, CacheRowModel::Size, Qt::AscendingOrder);
    QStringList sizes;
    for (const CacheRow &row : rows)
        sizes.append(row.size);
    QCOMPARE(sizes, QStringList({"", "0", "85", "900", "10000"}));

    SortCacheRows(rows, CacheRowModel::Size, Qt::DescendingOrder);
    sizes.clear();
    for (const CacheRow &row : rows)
        sizes.append(row.size);
    QCOMPARE(sizes, QStringList({"10000", "900", "85", "0", ""}));
}

void CacheFilesTest::textSortIgnoresCase()
{
    QList<CacheRow> rows{
        {"http://b", "PDF", "1", "/b"}, {"http://a", "htm", "2", "/a"}, {"HTTP://C", "Gif", "3", "/c"}};
    SortCacheRows(rows, CacheRowModel::Type, Qt::AscendingOrder);
    QCOMPARE(rows.at(0).type, QStringLiteral("Gif"));
    QCOMPARE(rows.at(2).type, QStringLiteral("PDF"));
    SortCacheRows(rows, CacheRowModel::Url, Qt::DescendingOrder);
    QCOMPARE(rows.at(0).url, QStringLiteral("HTTP://C"));
    QCOMPARE(rows.at(2).url, QStringLiteral("http://a"));
}

PATENTDL_TEST_MAIN(CacheFilesTest)
#include "tst_cachefiles.moc"
