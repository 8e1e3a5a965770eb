/*
 * Checks the folder and path helpers against a fresh temporary folder in each test. They are
 * EnsureFolder, which cleans each path component and creates the folders one level at a time, the
 * FileExists and FolderExists checks, UrlRoot, and the browse helpers BrowseStartSelection and
 * BrowseForFolder. Data rows write '@' for the temporary folder, and each test replaces it before
 * use. FakePrompter records every error message or folder prompt and supplies the queued answer
 * for BrowseForFolder, where a null QVariant means the choice was cancelled.
 */
#include "base/folders.h"
#include "ui/desktop.h"
#include "download/urls.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QDir>
#include <QTemporaryDir>

class FoldersTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void ensureFolder_data();
    void ensureFolder();
    void ensureFolderNetworkPathWithoutServer();
    void ensureFolderOverAFile();
    void existenceTests();
    void urlRoot_data();
    void urlRoot();
    void browseStartSelection_data();
    void browseStartSelection();
    void browseForFolderResult_data();
    void browseForFolderResult();
    void openWithDefaultAppOfAMissingFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString root() const { return m_dir->path(); }
};

void FoldersTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Every test relies on a usable temporary folder, so a failure to create one fails the test
    // here.
    QVERIFY(m_dir->isValid());
}

void FoldersTest::ensureFolder_data()
{
    // Paths are relative to a fresh temporary folder, "@" standing for it.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("created");
    QTest::addColumn<int>("messages");
    // The result never ends in a separator, even when the input did.
    QTest::newRow("trailing separator dropped") << "@/dl/"
                                                << "@/dl" << QStringList{"dl"} << 0;
    QTest::newRow("nested folders created") << "@/a/b/c"
                                            << "@/a/b/c" << QStringList{"a", "a/b", "a/b/c"} << 0;
    // An invalid character such as ':' is removed from the component; the component itself is
    // still created.
    QTest::newRow("components cleaned") << "@/a:b/c"
                                        << "@/ab/c" << QStringList{"ab", "ab/c"} << 0;
    // The escaped question marks keep the compiler from reading trigraphs. A component made only
    // of '?' cleans to nothing, so creation stops after x with one error, and x is the result.
    QTest::newRow("component that cleans to nothing stops with one message") << "@/x/\?\?\?/y"
                                                                             << "@/x" << QStringList{"x"} << 1;
    // An empty component between two separators also stops at x, but without any message.
    QTest::newRow("doubled separator stops silently") << "@/x//y"
                                                      << "@/x" << QStringList{"x"} << 0;
    // A component of dots only, whether one, two or three, cleans to nothing. Nothing is created
    // under the root, the root itself is returned, and one message is raised.
    QTest::newRow("dots only clean to nothing") << "@/../y"
                                                << "@" << QStringList{} << 1;
    QTest::newRow("one dot cleans to nothing") << "@/./y"
                                               << "@" << QStringList{} << 1;
    QTest::newRow("three dots clean to nothing") << "@/.../y"
                                                 << "@" << QStringList{} << 1;
    QTest::newRow("leading dot kept: a hidden folder")
        << "@/x/.ops/pages"
        << "@/x/.ops/pages" << QStringList{"x", "x/.ops", "x/.ops/pages"} << 0;
    QTest::newRow("as the data folder is named") << "@/.local/share/"
                                                 << "@/.local/share" << QStringList{".local", ".local/share"} << 0;
    // "..a:b.." keeps its leading dots and loses its trailing dots and the ':', giving "..ab";
    // "c." loses its trailing dot.
    QTest::newRow("leading dots kept, trailing ones dropped, the rest cleaned")
        << "@/..a:b../c."
        << "@/..ab/c" << QStringList{"..ab", "..ab/c"} << 0;
    // An existing folder comes back unchanged and nothing new is created.
    QTest::newRow("existing folder") << "@"
                                     << "@" << QStringList{} << 0;
}

void FoldersTest::ensureFolder()
{
    QFETCH(QString, input);
    QFETCH(QString, result);
    QFETCH(QStringList, created);
    QFETCH(int, messages);
    FakePrompter prompts;
    input.replace(QLatin1Char('@'), root());
    result.replace(QLatin1Char('@'), root());

    QCOMPARE(EnsureFolder(input), result);
    // Each listed folder is checked relative to the temporary root, and its name goes into the
    // failure text.
    for (const QString &folder : created)
        QVERIFY2(QFileInfo(root() + QLatin1Char('/') + folder).isDir(), qPrintable(folder));
    QCOMPARE(prompts.calls().size(), messages);
    // Every message raised here, if any, is the same folder-name error.
    for (const auto &call : prompts.calls())
        QCOMPARE(call,
                 (FakePrompter::Call{QStringLiteral("error"), QStringLiteral("文件夹名称有误！不能创建文件夹！")}));
}

void FoldersTest::ensureFolderNetworkPathWithoutServer()
{
    FakePrompter prompts;
    // Three leading slashes give a network path with no server: the result is empty and the naming
    // error is raised.
    QCOMPARE(EnsureFolder(QStringLiteral("///share/x")), QString());
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("文件夹名称有误！不能创建文件夹！")});
}

void FoldersTest::ensureFolderOverAFile()
{
    FakePrompter prompts;
    QFile file(root() + QStringLiteral("/taken"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A file where a folder should be: nothing can be created, the empty result tells.
    QCOMPARE(EnsureFolder(root() + QStringLiteral("/taken/sub")), QString());
    // Unlike a bad name, a blocking file raises no message, so the empty result is the only sign
    // of failure.
    QVERIFY(prompts.calls().isEmpty());
}

void FoldersTest::existenceTests()
{
    QFile file(root() + QStringLiteral("/f.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(FileExists(file.fileName()));
    QVERIFY(!FolderExists(file.fileName()));
    QVERIFY(FolderExists(root()));
    QVERIFY(!FileExists(root()));
    // An empty path is neither a file nor a folder.
    QVERIFY(!FileExists(QString()));
    QVERIFY(!FolderExists(root() + QStringLiteral("/missing")));
}

void FoldersTest::urlRoot_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("root");
    // UrlRoot keeps the scheme, host and port and cuts at the first '/' after them; when there is
    // no such '/', the input comes back unchanged.
    QTest::newRow("no path: unchanged") << "https://worldwide.espacenet.com"
                                        << "https://worldwide.espacenet.com";
    QTest::newRow("path and query") << "https://host.example:8080/a/b?c=/d"
                                    << "https://host.example:8080";
    QTest::newRow("trailing slash dropped") << "http://h/"
                                            << "http://h";
    // Without a scheme, the cut is made at the first '/'.
    QTest::newRow("no scheme") << "host/path"
                               << "host";
    // A '/' directly after "://" leaves no host, and the whole URL is returned.
    QTest::newRow("slash right after the scheme: unchanged") << "file:///x"
                                                             << "file:///x";
    QTest::newRow("empty") << ""
                           << "";
}

void FoldersTest::urlRoot()
{
    QFETCH(QString, url);
    QFETCH(QString, root);
    QCOMPARE(UrlRoot(url), root);
}

void FoldersTest::browseStartSelection_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("selection");
    QTest::newRow("blank: the root") << "" << QDir::rootPath();
    // The selection is the parent of the last folder with a trailing separator, whether or not the
    // start ends in one; here "@/a/b" gives "@/a/".
    QTest::newRow("with trailing separator: the parent") << "@/a/b/"
                                                         << "@/a/";
    QTest::newRow("without trailing separator: the parent") << "@/a/b"
                                                            << "@/a/";
    // When that parent does not exist, the file system root is selected instead.
    QTest::newRow("missing parent: the root") << "@/missing/b" << QDir::rootPath();
}

void FoldersTest::browseStartSelection()
{
    QFETCH(QString, start);
    QFETCH(QString, selection);
    // The a/b folders must exist for the parent rows; "missing" is never created.
    QDir().mkpath(root() + QStringLiteral("/a/b"));
    start.replace(QLatin1Char('@'), root());
    selection.replace(QLatin1Char('@'), root());
    QCOMPARE(BrowseStartSelection(start), selection);
}

void FoldersTest::browseForFolderResult_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("result");
    // A null answer means the prompt was cancelled: the start path comes back, given a trailing
    // separator when it lacks one.
    QTest::newRow("cancelled: start path with separator") << "/srv/pdf" << QVariant() << "/srv/pdf/";
    QTest::newRow("cancelled, start ends in separator") << "/srv/pdf/" << QVariant() << "/srv/pdf/";
    QTest::newRow("chosen folder gets a separator")
        << "/srv/pdf" << QVariant(QStringLiteral("/home/u/x")) << "/home/u/x/";
}

void FoldersTest::browseForFolderResult()
{
    QFETCH(QString, start);
    QFETCH(QVariant, answer);
    QFETCH(QString, result);
    FakePrompter prompts;
    prompts.queueAnswer(answer);
    // The title is the text the prompt records, and each call makes exactly one prompt.
    QCOMPARE(BrowseForFolder(nullptr, start, QStringLiteral("选择文件夹"), false), result);
    QCOMPARE(prompts.calls().size(), 1);
    QCOMPARE(prompts.calls().first().text, QStringLiteral("选择文件夹"));
}

void FoldersTest::openWithDefaultAppOfAMissingFile()
{
    FakePrompter prompts;
    // A missing file raises one error prompt instead of opening anything, and RevealInFolder
    // reports the same case by returning false.
    OpenWithDefaultApp(root() + QStringLiteral("/nothing.pdf"));
    QCOMPARE(prompts.calls(), (QList<FakePrompter::Call>{{QStringLiteral("error"), QStringLiteral("文件不存在！")}}));
    QVERIFY(!RevealInFolder(root() + QStringLiteral("/nothing.pdf")));
}

PATENTDL_TEST_MAIN(FoldersTest)
#include "tst_folders.moc"
