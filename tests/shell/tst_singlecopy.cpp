/*
 * Checks the hand-over between starts at three levels: the length-prefixed frames and JSON
 * requests alone, a SingleCopy in this process with a raw socket or a second SingleCopy as its
 * peer, and real patentdl processes. The process tests share a Home, a temporary folder whose
 * environment sends a copy's settings, data and local socket into it. startFirstCopy launches a
 * copy there and polls its kept list until it holds the expected rows, RunPatentdl plays the
 * second start, and endCopy ends the first copy. The kept list's row count is how each process
 * test sees what a copy took. init gives every test fresh settings, a FakePrompter and a temporary
 * folder.
 */
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/settingskeys.h"
#include "download/downloadlist.h"
#include "download/ui/downloadwindow.h"
#include "download/keptlistfile.h"
#include "shell/handoverclient.h"
#include "shell/handoverframe.h"
#include "shell/handovermessages.h"
#include "shell/mainwindowfactories.h"
#include "shell/singlecopy.h"
#include "shell/windowscopy.h"
#include "support/cliprocess.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"
#include "support/testservices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <sys/types.h>

// The windows as one copy per data folder: the messages between two starts,
// the running copy's side of the socket, what the windows do with a request
// handed over, and two real copies of patentdl.
class SingleCopyTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void framesAreReadInAnyPieces_data();
    void framesAreReadInAnyPieces();
    void badFramesAreRefused_data();
    void badFramesAreRefused();
    void onlyRequestsOfThisVersionAreRead_data();
    void onlyRequestsOfThisVersionAreRead();
    void optionsThatDifferAreRefused_data();
    void optionsThatDifferAreRefused();

    void oneCopyHoldsTheFolder();
    void startThatSendsNoRequestIsCutOff_data();
    void startThatSendsNoRequestIsCutOff();
    void laterStartIsTakenIntoTheWindows_data();
    void laterStartIsTakenIntoTheWindows();

    void secondStartHandsItsListOver();
    void secondStartWithOtherOptionsIsRefused_data();
    void secondStartWithOtherOptionsIsRefused();
    void killedCopyBlocksNoLaterStart();
    void copyThatDoesNotAnswerEndsTheSecondStart();

private:
    // A home of its own for the copies of patentdl a test runs, short
    // enough for the socket's path in its runtime folder.
    struct Home
    {
        QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/pdl-XXXXXX")};
        // The variables that send a copy's settings, data, cache and runtime folders into this
        // home, with Qt drawing offscreen.
        QProcessEnvironment environment() const;
        // Writes count URLs, doc<first>.pdf onward, one per line, and returns the file's path.
        QString listFile(const QString &name, int first, int count) const;
        // The rows of the kept list a copy wrote under data; empty until that file exists.
        QList<DownloadItem> keptRows() const;
    };
    static void startFirstCopy(QProcess &copy, const Home &home, const QStringList &args, int rows);
    static void endCopy(QProcess &copy);

    // Created afresh in init; laterStartIsTakenIntoTheWindows checks that it was never called.
    std::unique_ptr<FakePrompter> m_prompter;
    // A fresh folder per test, used as the data folder of the SingleCopy objects and as the save
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
using Status = HandOverFrame::Reader::Status;

QByteArray lengthOf(quint32 length)
{
    // Four bytes, most significant first, in the layout of a frame's length prefix: lengthOf(5) is
    // 00 00 00 05.
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(length, bytes.data());
    return bytes;
}

// The deadline defaults to a minute ahead, so the request is still awaited; QDeadlineTimer(0)
// gives one already past.
QJsonObject sampleRequest(qint64 answerBy = QDeadlineTimer(60000).deadline())
{
    // Search host, no OPS host, language, a list path with non-ASCII characters, and the time to
    // answer by.
    return RequestToJson({QStringLiteral("http://127.0.0.1:1"), std::nullopt, QStringLiteral("en"),
                          QStringLiteral("/home/u/列表.txt"), answerBy});
}

void unloadEverything()
{
    for (const QString &name : {FormNames::Download, FormNames::Search, FormNames::Merge})
        delete LoadedForm(name);
}
}

void SingleCopyTest::initTestCase()
{
    InstallMainWindowFactories(TestServices());
}

void SingleCopyTest::init()
{
    UseFreshSettings();
    m_prompter = std::make_unique<FakePrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void SingleCopyTest::cleanup()
{
    unloadEverything();
    // Drops the launcher that laterStartIsTakenIntoTheWindows set, whose QWidget ended with that
    // test.
    MainWindows::instance().setLauncher(nullptr);
    m_prompter.reset();
}

void SingleCopyTest::framesAreReadInAnyPieces_data()
{
    QTest::addColumn<int>("pieceBytes");
    QTest::newRow("all at once") << 0;
    QTest::newRow("a byte at a time: the length too is cut") << 1;
    QTest::newRow("three bytes at a time") << 3;
}

void SingleCopyTest::framesAreReadInAnyPieces()
{
    QFETCH(int, pieceBytes);
    const QJsonObject request = sampleRequest();
    const QByteArray frame = HandOverFrame::encode(request);
    HandOverFrame::Reader reader;
    // 0 feeds the whole frame in one add. With 3 the pieces start at 0, 3, 6 and so on, and only
    // the add holding the last byte may report Complete.
    const int step = pieceBytes > 0 ? pieceBytes : int(frame.size());
    for (int at = 0; at < frame.size(); at += step) {
        const Status status = reader.add(frame.mid(at, step));
        QCOMPARE(status, at + step >= frame.size() ? Status::Complete : Status::Incomplete);
    }
    QCOMPARE(reader.message(), request);
    // The non-ASCII list path comes through encode and decode unchanged.
    QCOMPARE(RequestFromJson(reader.message())->downloadList, QStringLiteral("/home/u/列表.txt"));
}

void SingleCopyTest::badFramesAreRefused_data()
{
    const QByteArray body = QJsonDocument(sampleRequest()).toJson(QJsonDocument::Compact);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Status>("status");
    QTest::newRow("a length of 0") << lengthOf(0) << Status::Refused;
    // The length is judged before any body arrives, so too large a length is refused at once.
    QTest::newRow("a length over the limit, before any body")
        << lengthOf(HandOverFrame::MaxMessageBytes + 1) << Status::Refused;
    QTest::newRow("the largest length") << lengthOf(0xFFFFFFFF) << Status::Refused;
    QTest::newRow("bytes after the message") << lengthOf(quint32(body.size())) + body + "x" << Status::Refused;
    QTest::newRow("no JSON") << lengthOf(5) + "hello" << Status::Refused;
    QTest::newRow("JSON, but no object") << lengthOf(2) + "[]" << Status::Refused;
    QTest::newRow("a body cut short waits for the rest")
        << lengthOf(quint32(body.size())) + body.left(10) << Status::Incomplete;
    // The body is exactly MaxMessageBytes long: 6 bytes of {"a":", then MaxMessageBytes - 8
    // letters, then 2 bytes of "}; a length equal to the limit is accepted.
    QTest::newRow("a message at the limit") << lengthOf(HandOverFrame::MaxMessageBytes) + "{\"a\":\""
            + QByteArray(HandOverFrame::MaxMessageBytes - 8, 'a')
            + "\"}" << Status::Complete;
}

void SingleCopyTest::badFramesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Status, status);
    HandOverFrame::Reader reader;
    QCOMPARE(reader.add(bytes), status);
    // Once a frame is complete, any further byte is refused, as with bytes after the message in a
    // single add.
    if (status == Status::Complete)
        QCOMPARE(reader.add("more"), Status::Refused);
}

void SingleCopyTest::onlyRequestsOfThisVersionAreRead_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<bool>("read");
    QJsonObject object = sampleRequest();
    QTest::newRow("this version's") << object << true;
    // A request with every field empty still reads; it asks only that the launcher come forward.
    QTest::newRow("without options or list: raise the launcher") << RequestToJson({}) << true;
    object.remove(QStringLiteral("patentdl-hand-over"));
    QTest::newRow("without a version") << object << false;
    // Each following row starts from a fresh sample and spoils one field; the last two rows share
    // one object.
    object = sampleRequest();
    object.remove(QStringLiteral("answer-by"));
    QTest::newRow("without a time to answer by") << object << false;
    object = sampleRequest();
    object.insert(QStringLiteral("patentdl-hand-over"), 2);
    QTest::newRow("of a newer version") << object << false;
    object = sampleRequest();
    object.insert(QStringLiteral("search-host"), 5);
    QTest::newRow("a host that is no text") << object << false;
    object = sampleRequest();
    object.insert(QStringLiteral("language"), QStringLiteral("fr"));
    QTest::newRow("a language the windows do not speak") << object << false;
    object = sampleRequest();
    object.insert(QStringLiteral("download-list"), QStringLiteral("list.txt"));
    QTest::newRow("a list path relative to a folder the copy does not know") << object << false;
    object.insert(QStringLiteral("download-list"), QString());
    QTest::newRow("an empty list path") << object << false;
}

void SingleCopyTest::onlyRequestsOfThisVersionAreRead()
{
    QFETCH(QJsonObject, object);
    QFETCH(bool, read);
    QCOMPARE(RequestFromJson(object).has_value(), read);
}

void SingleCopyTest::optionsThatDifferAreRefused_data()
{
    QTest::addColumn<QStringList>("asked"); // search host, OPS host, language; "-": not given
    QTest::addColumn<QString>("refusedOption");
    QTest::newRow("no options: taken") << QStringList{"-", "-", "-"} << "";
    QTest::newRow("the same options: taken")
        << QStringList{"http://127.0.0.1:1", "https://ops.example/3.2", "zh"} << "";
    // Spaces, capitals and a trailing slash do not make it another service.
    QTest::newRow("the host in capitals, a slash more: the same service")
        << QStringList{" HTTP://127.0.0.1:1/ ", "-", "-"} << "";
    QTest::newRow("another search host") << QStringList{"http://127.0.0.1:2", "-", "-"} << "--search-host";
    QTest::newRow("another OPS host") << QStringList{"-", "https://ops.example/3.1", "-"} << "--ops-host";
    QTest::newRow("another language") << QStringList{"-", "-", "en"} << "--language";
}

void SingleCopyTest::optionsThatDifferAreRefused()
{
    QFETCH(QStringList, asked);
    QFETCH(QString, refusedOption);
    // Turns "-" into an option not given, so that RefusalFor judges only the options asked for.
    const auto given = [&](int at) {
        return asked.at(at) == QLatin1String("-") ? std::nullopt : std::optional(asked.at(at));
    };
    const RunningCopyFacts running{QStringLiteral("http://127.0.0.1:1"), QStringLiteral("https://ops.example/3.2"),
                                   QStringLiteral("zh")};
    // The list is left empty; refusal->option names the option that differs, in its command-line
    // spelling.
    const std::optional<HandOverRefusal> refusal = RefusalFor({given(0), given(1), given(2), {}}, running);
    QCOMPARE(refusal ? refusal->option : QString(), refusedOption);
}

// A second copy in the same folder finds it held; a copy in another folder
// holds its own.
void SingleCopyTest::oneCopyHoldsTheFolder()
{
    // claim() takes the folder's lock and starts listening on a socket whose name follows from the
    // folder.
    SingleCopy first(m_dir->path());
    QCOMPARE(first.claim(), SingleCopy::Claim::Claimed);
    QVERIFY2(first.listening(), qPrintable(first.error()));
    QVERIFY(QFile::exists(SingleCopy::lockFilePath(m_dir->path())));
    SingleCopy second(m_dir->path());
    QCOMPARE(second.claim(), SingleCopy::Claim::HeldByOther);
    // Both objects live in this process, so the holder is this test's own process id.
    QCOMPARE(second.holder(), QCoreApplication::applicationPid());
    QTemporaryDir other;
    SingleCopy elsewhere(other.path());
    // Another folder gives another server name, so copies in different folders never meet.
    QVERIFY(elsewhere.serverName() != first.serverName());
    QCOMPARE(elsewhere.claim(), SingleCopy::Claim::Claimed);
}

void SingleCopyTest::startThatSendsNoRequestIsCutOff_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nothing") << QByteArray();
    // Two of the four length bytes.
    QTest::newRow("half a length") << QByteArray("\0\0", 2);
    QTest::newRow("a length over the limit") << lengthOf(HandOverFrame::MaxMessageBytes + 1);
    // Far more bytes than the length announces.
    QTest::newRow("endless bytes") << lengthOf(HandOverFrame::MaxMessageBytes)
            + QByteArray(HandOverFrame::MaxMessageBytes * 4, 'x');
    QTest::newRow("an object that is no request")
        << HandOverFrame::encode(QJsonObject{{QStringLiteral("download-list"), QStringLiteral("/x")}});
    // A well-formed request whose answer-by time has already passed.
    QTest::newRow("a request its start has stopped waiting for")
        << HandOverFrame::encode(sampleRequest(QDeadlineTimer(0).deadline()));
}

// The running copy gives such a start no answer and does nothing for it;
// the next start is answered as usual.
void SingleCopyTest::startThatSendsNoRequestIsCutOff()
{
    QFETCH(QByteArray, bytes);
    SingleCopy running(m_dir->path());
    // A short read deadline, so starts that send nothing or too little are cut off well within the
    // 10 s wait.
    running.setReadDeadlineMs(200);
    QCOMPARE(running.claim(), SingleCopy::Claim::Claimed);
    QSignalSpy taken(&running, &SingleCopy::handedOver);
    QLocalSocket peer;
    peer.connectToServer(running.serverName());
    QVERIFY(peer.waitForConnected(5000));
    peer.write(bytes);
    // The running copy closes the socket without writing anything back.
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(peer.readAll(), QByteArray());
    QVERIFY(taken.isEmpty());

    // A well-formed start afterward is still taken, so a bad peer leaves the copy listening.
    SingleCopy later(m_dir->path());
    QCOMPARE(HandOverToRunningCopy(later, {}).kind, HandOverOutcome::Kind::Taken);
    QTRY_COMPARE(taken.size(), 1);
}

void SingleCopyTest::laterStartIsTakenIntoTheWindows_data()
{
    QTest::addColumn<bool>("withList");
    QTest::newRow("without arguments: the launcher comes to the front") << false;
    QTest::newRow("--download-list: its rows in the download window, in front") << true;
}

void SingleCopyTest::laterStartIsTakenIntoTheWindows()
{
    QFETCH(bool, withList);
    WriteSetting(Keys::SaveFolder, m_dir->path() + QLatin1Char('/'));
    QWidget launcher;
    MainWindows::instance().setLauncher(&launcher);
    // With no copy holding the folder, this process becomes the running copy: start.copy set, no
    // exit status and no line to print.
    const WindowsCopyStart start = StartWindowsCopy({}, InterfaceLanguage::Chinese);
    QVERIFY(start.copy && !start.exitStatus);
    QVERIFY2(start.line.isEmpty(), qPrintable(start.line));

    HandOverRequest request;
    if (withList) {
        request.downloadList = m_dir->filePath(QStringLiteral("list.txt"));
        QFile list(request.downloadList);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("http://127.0.0.1:9/EP1.pdf\nhttp://127.0.0.1:9/EP2.pdf\n");
        // Shown first, so the test can see the hand-over hide it when the download window comes
        // forward.
        launcher.show();
    }
    // A second SingleCopy on the same folder plays the later start and sends its request to the
    // copy this process holds.
    SingleCopy later(ProgramDataFolder());
    QCOMPARE(HandOverToRunningCopy(later, request).kind, HandOverOutcome::Kind::Taken);
    if (!withList) {
        // Without a list only the launcher comes forward; no download window is loaded.
        QTRY_VERIFY(launcher.isVisible());
        QVERIFY(!FormIsLoaded(FormNames::Download));
        return;
    }
    QTRY_VERIFY(FormIsLoaded(FormNames::Download));
    auto *downloads = qobject_cast<fFileDownload *>(LoadedForm(FormNames::Download));
    QVERIFY(downloads->isVisible());
    QVERIFY(!launcher.isVisible());
    QCOMPARE(downloads->downloadList().count(), 2);
    // A row's name is the file name in its URL without the extension, so EP2.pdf gives EP2.
    QCOMPARE(downloads->downloadList().at(1).name, QStringLiteral("EP2"));
    // Taking a handed-over list asks the user nothing.
    QVERIFY(m_prompter->calls().isEmpty());
}

QProcessEnvironment SingleCopyTest::Home::environment() const
{
    QProcessEnvironment environment;
    // HOME and the XDG folders all point into the temporary folder, keeping each test's copies
    // apart from the user's and from other tests.
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // The runtime folder is made owner-only, as XDG_RUNTIME_DIR is expected to be.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

QString SingleCopyTest::Home::listFile(const QString &name, int first, int count) const
{
    QByteArray lines;
    for (int i = first; i < first + count; ++i)
        lines += "http://127.0.0.1:9/doc" + QByteArray::number(i) + ".pdf\r\n";
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(lines);
    return file.fileName();
}

QList<DownloadItem> SingleCopyTest::Home::keptRows() const
{
    // Finds downloadlist.session anywhere below data and reads the first match.
    QDirIterator found(dir.filePath(QStringLiteral("data")), {QStringLiteral("downloadlist.session")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (!found.hasNext())
        return {};
    QFile file(found.next());
    // An unreadable file also gives no rows, so callers simply keep polling.
    return file.open(QIODevice::ReadOnly) ? KeptListFile::decode(file.readAll()).rows : QList<DownloadItem>();
}

// Started, and running its event loop: its kept list holds its rows.
void SingleCopyTest::startFirstCopy(QProcess &copy, const Home &home, const QStringList &args, int rows)
{
    // The system environment with this home's variables laid over it, so PATH and the rest stay as
    // they are.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(home.environment());
    copy.setProcessEnvironment(environment);
    copy.start(PatentdlProgram(), args);
    QVERIFY(copy.waitForStarted());
    // Waiting on the kept list rather than on the start shows that the copy has loaded its list
    // and runs its event loop.
    QTRY_COMPARE_WITH_TIMEOUT(home.keptRows().size(), rows, 20000);
}

void SingleCopyTest::endCopy(QProcess &copy)
{
    ::kill(pid_t(copy.processId()), SIGCONT);
    ::kill(pid_t(copy.processId()), SIGTERM);
    QVERIFY(copy.waitForFinished(10000));
    QCOMPARE(copy.exitCode(), 143);
}

// The list of a second start ends in the first copy's kept list after its
// own rows; the second start named it relative to its own working folder.
void SingleCopyTest::secondStartHandsItsListOver()
{
    Home home;
    QProcess first;
    startFirstCopy(first, home, {QStringLiteral("--download-list"), home.listFile(QStringLiteral("a.txt"), 1, 2)}, 2);
    // A QVERIFY failing inside startFirstCopy returns only from that helper, so the test checks
    // and stops here.
    if (QTest::currentTestFailed())
        return;
    home.listFile(QStringLiteral("b.txt"), 3, 2);
    // b.txt is named relative to the working folder, which is the home, where listFile wrote it.
    const CliRun second = RunPatentdl({QStringLiteral("--download-list"), QStringLiteral("b.txt")}, {},
                                      home.environment(), 20000, home.dir.path());
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.err, QString());
    // The handed-over rows join the first copy's: 2 become 4.
    QTRY_COMPARE_WITH_TIMEOUT(home.keptRows().size(), 4, 20000);
    endCopy(first);
    // Read after the copy has ended, so the rows are what it left on disk.
    const QList<DownloadItem> rows = home.keptRows();
    QCOMPARE(rows.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(rows.at(i).key, QStringLiteral("http://127.0.0.1:9/doc%1.pdf").arg(i + 1));
}

void SingleCopyTest::secondStartWithOtherOptionsIsRefused_data()
{
    QTest::addColumn<QStringList>("firstOptions");
    QTest::addColumn<QStringList>("secondOptions");
    QTest::addColumn<QString>("line"); // %1: the first copy's process; empty: handed over
    QTest::newRow("another --search-host")
        << QStringList{"--search-host", "http://127.0.0.1:1"} << QStringList{"--search-host", "http://127.0.0.1:2"}
        << "patentdl: the windows run already (process %1) with --search-host http://127.0.0.1:1, not "
           "http://127.0.0.1:2; quit them to start with another";
    // With no --ops-host the first copy runs with its stored OPS host, and the message names it.
    QTest::newRow("another --ops-host, where the first copy has the stored one")
        << QStringList{} << QStringList{"--ops-host", "http://127.0.0.1:2/3.2"}
        << "patentdl: the windows run already (process %1) with --ops-host https://ops.epo.org/3.2, not "
           "http://127.0.0.1:2/3.2; quit them to start with another";
    QTest::newRow("another --language")
        << QStringList{"--language", "zh"} << QStringList{"--language", "en"}
        << "patentdl: the windows run already (process %1) with --language zh, not en; quit them to start with another";
    QTest::newRow("the same --search-host, spelt with a slash more: handed over")
        << QStringList{"--search-host", "http://127.0.0.1:1"} << QStringList{"--search-host", "http://127.0.0.1:1/"}
        << "";
}

// A refused start hands nothing over: one line on standard error, exit 1.
void SingleCopyTest::secondStartWithOtherOptionsIsRefused()
{
    QFETCH(QStringList, firstOptions);
    QFETCH(QStringList, secondOptions);
    QFETCH(QString, line);
    Home home;
    QProcess first;
    startFirstCopy(
        first, home,
        firstOptions + QStringList{QStringLiteral("--download-list"), home.listFile(QStringLiteral("a.txt"), 1, 2)}, 2);
    if (QTest::currentTestFailed())
        return;
    const CliRun second = RunPatentdl(
        secondOptions + QStringList{QStringLiteral("--download-list"), home.listFile(QStringLiteral("b.txt"), 3, 2)},
        {}, home.environment(), 20000);
    QCOMPARE(second.exitCode, line.isEmpty() ? 0 : 1);
    // The line carries the first copy's process id and ends in one newline.
    QCOMPARE(second.err, line.isEmpty() ? QString() : line.arg(first.processId()) + QLatin1Char('\n'));
    if (line.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(home.keptRows().size(), 4, 20000);
    endCopy(first);
    // A refused start adds nothing: the kept list still holds a.txt's 2 rows.
    QCOMPARE(home.keptRows().size(), line.isEmpty() ? 4 : 2);
}

// A killed copy leaves its lock and socket; the next start takes both over
// and answers the start after it.
void SingleCopyTest::killedCopyBlocksNoLaterStart()
{
    Home home;
    QProcess killed;
    startFirstCopy(killed, home, {QStringLiteral("--download-list"), home.listFile(QStringLiteral("a.txt"), 1, 2)}, 2);
    if (QTest::currentTestFailed())
        return;
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(10000));

    QProcess next;
    // The next copy claims the folder despite them and keeps the killed copy's 2 rows, reaching 4
    // with b.txt's.
    startFirstCopy(next, home, {QStringLiteral("--download-list"), home.listFile(QStringLiteral("b.txt"), 3, 2)}, 4);
    if (QTest::currentTestFailed())
        return;
    // c.txt adds doc5, handed to the new copy by this third start.
    const CliRun after = RunPatentdl({QStringLiteral("--download-list"), home.listFile(QStringLiteral("c.txt"), 5, 1)},
                                     {}, home.environment(), 20000);
    QCOMPARE(after.exitCode, 0);
    QTRY_COMPARE_WITH_TIMEOUT(home.keptRows().size(), 5, 20000);
    endCopy(next);
    QCOMPARE(home.keptRows().last().key, QStringLiteral("http://127.0.0.1:9/doc5.pdf"));
    // The copy that ended took its lock and socket with it.
    QVERIFY(QDir(home.dir.filePath(QStringLiteral("run"))).entryList(QDir::System).isEmpty());
}

// A copy that holds the lock but answers nothing (stopped) ends a second
// start with one line after the hand-over's time-out, not never.
void SingleCopyTest::copyThatDoesNotAnswerEndsTheSecondStart()
{
    Home home;
    QProcess stopped;
    startFirstCopy(stopped, home, {QStringLiteral("--download-list"), home.listFile(QStringLiteral("a.txt"), 1, 2)}, 2);
    if (QTest::currentTestFailed())
        return;
    const qint64 pid = stopped.processId();
    ::kill(pid_t(pid), SIGSTOP);
    const CliRun second = RunPatentdl({QStringLiteral("--download-list"), home.listFile(QStringLiteral("b.txt"), 3, 2)},
                                      {}, home.environment(), HandOverTimeoutMs + 10000);
    endCopy(stopped);
    QCOMPARE(second.exitCode, 1);
    QCOMPARE(second.err,
             QStringLiteral("patentdl: the windows run already (process %1) and did not answer within 5 s\n").arg(pid));
    // Nothing from b.txt reached the stopped copy's kept list.
    QCOMPARE(home.keptRows().size(), 2);
}

PATENTDL_TEST_MAIN(SingleCopyTest)
#include "tst_singlecopy.moc"
