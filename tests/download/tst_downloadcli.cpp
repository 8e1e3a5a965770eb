/*
 * Command-line tests for the patentdl download subcommand, each run against a local fixture HTTP
 * or TLS server in a fresh temporary folder. Most tests start the program through the download
 * helper, which collects the exit code, the standard output rows and the standard error text.
 * Tests that must send a signal or kill the program start their own QProcess. Each standard output
 * row is one tab-separated line of seven fields: a status number (3 finished, 4 failed, 1 left
 * waiting), the name, the type, two sizes, a percentage and the saved path.
 */
#include "support/cliprocess.h"
#include "support/fixtureserver.h"
#include "support/testcertificate.h"
#include "support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>

namespace {
// The body is 9 bytes of header plus 91 filler bytes, 100 in all, which is why finished rows show
// "100\t100\t100%". It begins with a PDF signature, so sniffing can name the type pdf when the row
// or server gives none.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(91, 'p');

// The outcome of one finished run: exit code, standard output split into non-empty lines, and all
// of standard error as one string.
struct Run
{
    // -1 stays only if the helper never copies a real exit code into it.
    int exitCode = -1;
    QStringList lines; // stdout
    QString err;
};
}

// Test slots run in declaration order, and QTest calls init before each one. Every test therefore
// starts with an empty temporary folder and a server with no replies set.
class DownloadCliTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void usageErrors_data();
    void usageErrors();
    void addressesInBothModes_data();
    void addressesInBothModes();
    void listFile();
    void hiddenFoldersKeepTheirDot();
    void controlCharactersNeverReachNamesOrLines();
    void caCertificateTrustsItsServer();
    void firstRowsStartAtOnceWithoutInterval();
    void autoRedownloadTriesTheNextAlternative();
    void stopAfterErrorsLeavesRowsWaiting();
    void signalStopsAndLeavesNoDebris_data();
    void signalStopsAndLeavesNoDebris();
    void signalWhileLoadingEndsCleanly();
    void failedRowsSayWhy_data();
    void failedRowsSayWhy();
    void zeroMaxSizeIsNoLimit_data();
    void zeroMaxSizeIsNoLimit();
    void redownloadLeavesTheUsersOwnFile_data();
    void redownloadLeavesTheUsersOwnFile();
    void killedRunLeavesNoReservationThatPassesForAFile_data();
    void killedRunLeavesNoReservationThatPassesForAFile();

private:
    // Runs patentdl download in the temporary folder while this process serves.
    Run download(const QStringList &args);
    // Builds an absolute path inside this test's temporary folder, such as the list or certificate
    // files the program is given.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Recreated for every test function; resetting the pointer deletes the previous folder with
    // whatever a run left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The plain HTTP server most tests point addresses at; tests that need TLS build their own
    // local server from TestServerTls().
    std::unique_ptr<FixtureServer> m_server;
};

// Replacing both members drops the previous test's folder and server first, so no reply, hit count
// or file carries over between tests.
void DownloadCliTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FixtureServer>();
}

Run DownloadCliTest::download(const QStringList &args)
{
    // The temporary folder is passed as the working directory, so relative --folder values and
    // rows without a folder land inside it.
    const CliRun done = RunPatentdl(QStringList{QStringLiteral("download")} + args, {}, {}, 30000, m_dir->path());
    Run run;
    run.exitCode = done.exitCode;
    // SkipEmptyParts drops the empty piece after the final newline, so lines.size() equals the
    // number of result rows.
    run.lines = done.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = done.err;
    return run;
}

// Each row pairs bad arguments with the exact reason the program must print after "patentdl
// download: ". Both the spaced form "--threads 7" and the joined form "--threads=0" are covered at
// the edges of their ranges.
void DownloadCliTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing to download") << QStringList{} << "nothing to download: give addresses or --list FILE";
    QTest::newRow("both a list and addresses") << QStringList{"--list", "x.txt", "http://127.0.0.1/a"}
                                               << "--list and addresses together; give one or the other";
    QTest::newRow("mode 3") << QStringList{"--mode", "3", "http://127.0.0.1/a"} << "--mode needs 1 or 2";
    QTest::newRow("7 threads") << QStringList{"--threads", "7", "http://127.0.0.1/a"}
                               << "--threads needs a number from 1 to 6";
    QTest::newRow("0 threads") << QStringList{"--threads=0", "http://127.0.0.1/a"}
                               << "--threads needs a number from 1 to 6";
    QTest::newRow("interval 601") << QStringList{"--interval", "601", "http://127.0.0.1/a"}
                                  << "--interval needs seconds from 0 to 600";
    QTest::newRow("policy keep") << QStringList{"--policy", "keep", "http://127.0.0.1/a"}
                                 << "--policy needs skip, overwrite or rename";
    QTest::newRow("negative size") << QStringList{"--max-size", "-1", "http://127.0.0.1/a"}
                                   << "--max-size needs a number of MB, 0 or more";
    QTest::newRow("proxy without port") << QStringList{"--proxy", "localhost", "http://127.0.0.1/a"}
                                        << "--proxy needs HOST:PORT with a port from 1 to 65535";
    QTest::newRow("re-download all") << QStringList{"--auto-redownload", "all", "http://127.0.0.1/a"}
                                     << "--auto-redownload needs failed, web or both";
    QTest::newRow("unknown option") << QStringList{"--fast", "http://127.0.0.1/a"} << "unknown option --fast";
    QTest::newRow("option without value") << QStringList{"--list"} << "--list needs a value";
}

// Starts the program directly rather than through download, since only the exit code and the two
// streams matter here and no file may be written.
void DownloadCliTest::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, reason);
    QProcess process;
    process.start(PatentdlProgram(), QStringList{QStringLiteral("download")} + args);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 2);
    // Standard error ends with a newline, so splitting gives three text lines plus an empty fourth
    // element; that is why the size checked below is 4.
    const QStringList err = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'));
    // Which argument and why, the usage, and where the help is.
    QCOMPARE(err.size(), 4);
    // Exit code 2 with the reason first marks a usage error. Such a failure must also leave
    // standard output empty, which is checked last.
    QCOMPARE(err.at(0), QStringLiteral("patentdl download: ") + reason);
    QVERIFY2(err.at(1).startsWith(QLatin1String("usage: patentdl download [--folder DIR]")), qPrintable(err.at(1)));
    QCOMPARE(err.at(2), QStringLiteral("Try 'patentdl download --help' for more information."));
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

void DownloadCliTest::addressesInBothModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("mode 1") << "1";
    QTest::newRow("mode 2") << "2";
}

// Four addresses are given in one run: a PDF, an HTML page, a 404 and the PDF again. The repeated
// address yields no fourth row, so only 3 lines appear, and the single failure makes the exit code
// 1.
void DownloadCliTest::addressesInBothModes()
{
    QFETCH(QString, mode);
    m_server->setReply("/docs/EP1234567-001.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    m_server->setReply("/page", FixtureServer::ok("<html><head><title>x</title></head></html>", "text/html"));
    FixtureServer::Reply missing = FixtureServer::ok("gone", "text/plain");
    missing.statusLine = "HTTP/1.1 404 Not Found";
    m_server->setReply("/gone.pdf", missing);
    const Run run = download({QStringLiteral("--mode"), mode, QStringLiteral("--folder"), QStringLiteral("out"),
                              m_server->url("/docs/EP1234567-001.pdf"), m_server->url("/page"),
                              m_server->url("/gone.pdf"), m_server->url("/docs/EP1234567-001.pdf")});
    QCOMPARE(run.exitCode, 1);
    // canonicalPath resolves any symbolic link in the temporary folder path, matching the resolved
    // paths the program prints.
    const QString out = QDir(path(QStringLiteral("out"))).canonicalPath() + QLatin1Char('/');
    QCOMPARE(run.lines.size(), 3);
    QCOMPARE(run.lines.at(0), QStringLiteral("3\tEP1234567-001\tpdf\t100\t100\t100%\t") + out + "EP1234567-001.pdf");
    // In mode 2 the page keeps its empty type until sniffing names it.
    QCOMPARE(run.lines.at(1), QStringLiteral("3\tpage\thtm\t42\t42\t100%\t") + out + "page.htm");
    // Only the status, name and type of the failed row are fixed; its size fields are not checked,
    // only that the path still ends the line.
    QVERIFY2(run.lines.at(2).startsWith(QStringLiteral("4\tgone\tpdf\t")), qPrintable(run.lines.at(2)));
    QVERIFY(run.lines.at(2).endsWith(QStringLiteral("\t") + out + "gone.pdf"));
    QFile file(out + "EP1234567-001.pdf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), PdfBody);
    // The summary on standard error must count two finished rows and one failed row.
    QVERIFY(run.err.contains(QStringLiteral("已完成:2 失败:1")));
}

// Runs against a local TLS server whose certificate is trusted only when its authority file is
// given with --ca-certificate.
void DownloadCliTest::caCertificateTrustsItsServer()
{
    FixtureServer secure(TestServerTls());
    secure.setReply("/a.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    QFile authority(path(QStringLiteral("ca.pem")));
    QVERIFY(authority.open(QIODevice::WriteOnly));
    authority.write(CertificatePem);
    authority.close();
    // notes.txt has PEM begin and end markers around text that is not base64, so it holds no
    // usable certificate despite its look.
    QFile notOne(path(QStringLiteral("notes.txt")));
    QVERIFY(notOne.open(QIODevice::WriteOnly));
    notOne.write("-----BEGIN CERTIFICATE-----\nnot base64 at all\n-----END CERTIFICATE-----\n");
    notOne.close();

    // Untrusted, the row fails; trusted for the run, it downloads.
    const Run untrusted = download({secure.url("/a.pdf")});
    // Without the authority the row fails with status 4 and exit code 1, rather than the usage
    // error code 2.
    QCOMPARE(untrusted.exitCode, 1);
    QVERIFY2(untrusted.lines.value(0).startsWith(QStringLiteral("4\ta\tpdf\t")), qPrintable(untrusted.lines.value(0)));
    const Run trusted = download(
        {QStringLiteral("--ca-certificate"), path(QStringLiteral("ca.pem")), secure.url("/a.pdf")});
    QCOMPARE(trusted.exitCode, 0);
    QVERIFY2(trusted.lines.value(0).startsWith(QStringLiteral("3\ta\tpdf\t")), qPrintable(trusted.lines.value(0)));

    // A file that holds no certificate, or none at all: an error naming it,
    // before any request.
    const int hits = secure.hits("/a.pdf");
    // One file holds no certificate and the other does not exist. Both must stop the run with exit
    // code 2 before any row is printed, and the message must start with the file's path.
    for (const QString &file : {path(QStringLiteral("notes.txt")), path(QStringLiteral("missing.pem"))}) {
        const Run refused = download({QStringLiteral("--ca-certificate=") + file, secure.url("/a.pdf")});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY(refused.lines.isEmpty());
        QVERIFY2(refused.err.startsWith(QStringLiteral("patentdl download: ") + file + QStringLiteral(": ")),
                 qPrintable(refused.err));
    }
    // The hit count is taken before the loop, so an unchanged count proves neither refused run
    // sent a request.
    QCOMPARE(secure.hits("/a.pdf"), hits);
}

// With --interval 0 the single row starts at once and finishes before the first progress tick, so
// the summary counters text appears on standard error exactly once.
void DownloadCliTest::firstRowsStartAtOnceWithoutInterval()
{
    // The list ends before the first one-second tick, whose progress line
    // would show the row still waiting or running: only the final counters.
    m_server->setReply("/a.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    const Run run = download({QStringLiteral("--interval"), QStringLiteral("0"), m_server->url("/a.pdf")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err.count(QStringLiteral("已完成:")), 1);
}

// The list exercises the list syntax in one file. It has a comment line and a blank line, a row
// with a name, and a row with name, type, folder and a fifth field holding a referer. A row ends
// in CRLF with an alternative after '|'. The last row repeats an earlier address.
void DownloadCliTest::listFile()
{
    m_server->setReply("/a.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    m_server->setReply("/b", FixtureServer::ok(PdfBody, "application/pdf"));
    m_server->setReply("/c.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    QFile list(path(QStringLiteral("list.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("# patent pages\n\n");
    list.write(m_server->url("/a.pdf").toUtf8() + "\tFirst page\n");
    // The row asks for type dat, yet the result line below shows pdf. The folder sub/dir is
    // relative, so it lands under the working directory.
    list.write(m_server->url("/b").toUtf8() + "\tsecond\tdat\tsub/dir\thttp://ref.example/doc\n");
    // The alternative points at port 1 on the local host; the first address succeeds, so the
    // alternative is never needed. The CRLF ending must not end up in the name c.
    list.write(m_server->url("/c.pdf").toUtf8() + "|http://127.0.0.1:1/alt\r\n");
    // The same address as the first row: it produces no result line and no second request, as the
    // hit count of 1 below confirms.
    list.write(m_server->url("/a.pdf").toUtf8() + "\tduplicate key\n");
    list.close();

    const Run run = download(
        {QStringLiteral("--list"), list.fileName(), QStringLiteral("--threads"), QStringLiteral("2")});
    QCOMPARE(run.exitCode, 0);
    const QString here = QDir(m_dir->path()).canonicalPath() + QLatin1Char('/');
    QCOMPARE(run.lines,
             (QStringList{QStringLiteral("3\tFirst page\tpdf\t100\t100\t100%\t") + here + "First page.pdf",
                          QStringLiteral("3\tsecond\tpdf\t100\t100\t100%\t") + here + "sub/dir/second.pdf",
                          QStringLiteral("3\tc\tpdf\t100\t100\t100%\t") + here + "c.pdf"}));
    QCOMPARE(m_server->hits("/a.pdf"), 1);
    // The parallel engine sends no Referer.
    QVERIFY(!m_server->requests().join().contains("ref.example"));
}

// --folder and a row's FOLDER with a part that begins with a dot: the file
// lands in that hidden folder, not in one without the dot.
void DownloadCliTest::hiddenFoldersKeepTheirDot()
{
    m_server->setReply("/a.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    m_server->setReply("/b.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    // The absolute folder has a dot-prefixed part, .hidden, in its middle.
    const QString folder = QDir(m_dir->path()).canonicalPath() + QStringLiteral("/x/.hidden/pages");
    QFile list(path(QStringLiteral("list.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // The row's folder adds a second dot-prefixed part, .ops, below the given folder.
    list.write(m_server->url("/b.pdf").toUtf8() + "\tb\tpdf\t" + QFile::encodeName(folder) + "/.ops/more\n");
    list.close();

    const Run given = download({QStringLiteral("--folder"), folder, m_server->url("/a.pdf")});
    QCOMPARE(given.exitCode, 0);
    QCOMPARE(given.lines, QStringList{QStringLiteral("3\ta\tpdf\t100\t100\t100%\t") + folder + "/a.pdf"});
    const Run listed = download({QStringLiteral("--list"), list.fileName()});
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listed.lines, QStringList{QStringLiteral("3\tb\tpdf\t100\t100\t100%\t") + folder + "/.ops/more/b.pdf"});
    QVERIFY(QFileInfo(folder + "/a.pdf").isFile());
    QVERIFY(QFileInfo(folder + "/.ops/more/b.pdf").isFile());
    // A folder named without the dot must never appear, which would show the dot being stripped
    // from a path part.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("x/hidden"))));
}

// A TAB or ESC in an address's name, a NUL in a row's TYPE: the files are
// named without them, and every row prints one line of seven fields.
void DownloadCliTest::controlCharactersNeverReachNamesOrLines()
{
    // The address path percent-encodes a TAB (%09) and an ESC (%1B) inside the file name.
    m_server->setReply("/a%09b%1Bc.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    m_server->setReply("/nul", FixtureServer::ok(PdfBody, "application/octet-stream"));
    QFile list(path(QStringLiteral("list.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(m_server->url("/a%09b%1Bc.pdf").toUtf8() + "\n");
    // The explicit length of 10 keeps the NUL byte inside "pd\0f"; without it the QByteArray would
    // stop at the NUL.
    list.write(m_server->url("/nul").toUtf8() + QByteArray("\tnul\tpd\0f\n", 10));
    list.close();

    // Both modes read the same list. The files are removed at the end of each pass, so the second
    // pass starts from the same folder contents.
    for (const char *mode : {"1", "2"}) {
        const Run run = download({QStringLiteral("--mode"), QString::fromLatin1(mode), QStringLiteral("--policy"),
                                  QStringLiteral("overwrite"), QStringLiteral("--list"), list.fileName()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.size(), 2);
        // Every line must split into exactly 7 fields. No character other than the separating TAB
        // may be a control character, so no stray TAB or ESC from the name shifts the fields.
        for (const QString &line : run.lines) {
            QCOMPARE(line.split(QLatin1Char('\t')).size(), 7);
            for (const QChar c : line)
                QVERIFY2(c == QLatin1Char('\t') || c.category() != QChar::Other_Control, qPrintable(line));
        }
        QVERIFY2(run.lines.at(0).startsWith(QStringLiteral("3\tabc\tpdf\t")), qPrintable(run.lines.at(0)));
        // The sniffer gives the row without a type its type.
        QVERIFY2(run.lines.at(1).startsWith(QStringLiteral("3\tnul\tpdf\t")), qPrintable(run.lines.at(1)));
        // QDir::Hidden is included so a leftover dot-file would also fail the comparison. The
        // names sort alphabetically: abc.pdf, list.txt, nul.pdf.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("abc.pdf"), QStringLiteral("list.txt"), QStringLiteral("nul.pdf")}));
        QVERIFY(QFile::remove(path(QStringLiteral("abc.pdf"))) && QFile::remove(path(QStringLiteral("nul.pdf"))));
    }
}

// The only address is a key of two addresses joined by '|'. The first answers 404, and with
// --auto-redownload failed the row is retried on the second.
void DownloadCliTest::autoRedownloadTriesTheNextAlternative()
{
    FixtureServer::Reply missing = FixtureServer::ok("gone", "text/plain");
    missing.statusLine = "HTTP/1.1 404 Not Found";
    m_server->setReply("/first.pdf", missing);
    m_server->setReply("/second.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    const QString key = m_server->url("/first.pdf") + QLatin1Char('|') + m_server->url("/second.pdf");
    const Run run = download({QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--auto-redownload"),
                              QStringLiteral("failed"), key});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1);
    // The row keeps the name from its first address, first, even though the body came from
    // second.pdf.
    QVERIFY2(run.lines.at(0).startsWith(QStringLiteral("3\tfirst\tpdf\t100\t100\t100%\t")),
             qPrintable(run.lines.at(0)));
    // One hit each shows the failed address was not retried and the alternative was fetched
    // exactly once.
    QCOMPARE(m_server->hits("/first.pdf"), 1);
    QCOMPARE(m_server->hits("/second.pdf"), 1);
}

// Six threads take the first 6 of 8 addresses. All answer 404, since no reply is set, and
// --stop-after-errors stops the run. So rows 0 to 5 print status 4 and rows 6 and 7 stay waiting
// with status 1.
void DownloadCliTest::stopAfterErrorsLeavesRowsWaiting()
{
    // At interval 0 a freed slot would take the next row at once; with a
    // pause the supervisor sees the errors first.
    QStringList args{QStringLiteral("--threads"), QStringLiteral("6"), QStringLiteral("--stop-after-errors"),
                     QStringLiteral("--interval"), QStringLiteral("1")};
    for (int i = 0; i < 8; ++i)
        args.append(m_server->url("/missing" + QByteArray::number(i) + ".pdf")); // all 404
    const Run run = download(args);
    // Exit code 1 here covers both the failed rows and the rows that never started.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.lines.size(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(run.lines.at(i).left(2), i < 6 ? QStringLiteral("4\t") : QStringLiteral("1\t"));
}

// The expected exit codes are 128 plus the signal number: SIGINT is 2, giving 130; SIGTERM is 15,
// giving 143.
void DownloadCliTest::signalStopsAndLeavesNoDebris_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("mode 1, Ctrl-C: the partial body goes") << "1" << int(SIGINT) << 130;
    QTest::newRow("mode 2, SIGTERM: the reservations go") << "2" << int(SIGTERM) << 143;
    QTest::newRow("mode 1, SIGTERM") << "1" << int(SIGTERM) << 143;
    QTest::newRow("mode 2, Ctrl-C") << "2" << int(SIGINT) << 130;
}

// A download that stalls in the middle of its body is interrupted: every
// unfinished row fails, the folder holds only finished files, and every row
// has its result line.
void DownloadCliTest::signalStopsAndLeavesNoDebris()
{
    // With three threads the four addresses split into done.pdf, which finishes, two stalling
    // bodies, and later.pdf, which never starts.
    QFETCH(QString, mode);
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    // Each stalling reply sends 60000 of its 200000 bytes and then stops, so the two rows stay in
    // the middle of their bodies.
    FixtureServer::Reply stall = FixtureServer::ok(QByteArray(200000, 'p'), "application/pdf");
    stall.stallAfter = 60000;
    m_server->setReply("/1.pdf", stall);
    m_server->setReply("/2.pdf", stall);
    m_server->setReply("/done.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
    // This path is not resolved with canonicalPath, since only folder contents are compared, not
    // printed paths.
    const QString out = m_dir->filePath(QStringLiteral("out"));

    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(PatentdlProgram(),
                  {QStringLiteral("download"), QStringLiteral("--mode"), mode, QStringLiteral("--threads"),
                   QStringLiteral("3"), QStringLiteral("--folder"), out, m_server->url("/done.pdf"),
                   m_server->url("/1.pdf"), m_server->url("/2.pdf"), m_server->url("/later.pdf")});
    QVERIFY(process.waitForStarted());
    // Wait until the stalled body is on its way (the part file may have no
    // name yet) and the finished row's file is whole (mode 2 reserves its
    // name at once).
    const auto doneIsWhole = [&] {
        QFile done(QDir(out).filePath(QStringLiteral("done.pdf")));
        return done.open(QIODevice::ReadOnly) && done.readAll() == PdfBody;
    };
    // The signal is sent only when the server has pushed the first stalled body up to its stall
    // point and done.pdf holds the full 100 bytes. Otherwise the expected file list could still
    // change.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->bytesSent("/1.pdf") >= stall.stallAfter && doneIsWhole(), 15000);
    ::kill(pid_t(process.processId()), signal);
    // NormalExit with code 130 or 143 shows the program caught the signal and exited itself,
    // rather than being ended by it.
    QVERIFY(finished.wait(15000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // All four rows must print a line after the signal, including the one that never started; only
    // the first two lines are checked in detail.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("3\tdone\t")), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("4\t1\t")), qPrintable(lines.at(1)));
    // Only done.pdf may be left. Partial bodies and name reservations of the interrupted rows must
    // be gone, including hidden ones.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("done.pdf")});
}

// A signal while a long list and a large cookies file are read (here as
// soon as the process watches for it) ends the run cleanly: every row has
// its line, the status says which signal, nothing is downloaded.
void DownloadCliTest::signalWhileLoadingEndsCleanly()
{
    // 100000 list rows and 200000 cookie lines make loading slow enough that the signal arrives
    // before any download begins. Every address uses port 1, so no real server is involved.
    constexpr int Rows = 100000;
    QFile list(path(QStringLiteral("list.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    for (int i = 0; i < Rows; ++i)
        list.write("http://127.0.0.1:1/row" + QByteArray::number(i) + ".pdf\n");
    list.close();
    QFile cookies(path(QStringLiteral("cookies.txt")));
    QVERIFY(cookies.open(QIODevice::WriteOnly));
    for (int i = 0; i < 200000; ++i)
        cookies.write("127.0.0.1\tFALSE\t/\tFALSE\t0\tc" + QByteArray::number(i) + "\tv\n");
    cookies.close();

    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(PatentdlProgram(),
                  {QStringLiteral("download"), QStringLiteral("--load-cookies"), cookies.fileName(),
                   QStringLiteral("--list"), list.fileName()});
    QVERIFY(process.waitForStarted());
    // The moment SIGTERM is caught rather than fatal: the process's own mask.
    const auto catchesTerm = [&] {
        // /proc/PID/status is Linux-specific, and its SigCgt line holds the mask of caught signals
        // in hexadecimal.
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            // mid(7) skips "SigCgt:", which is 7 characters. SIGTERM is 15, so its bit is bit 14,
            // mask 0x4000.
            if (line.startsWith("SigCgt:"))
                return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        }
        return false;
    };
    // Until the handler is installed, SIGTERM would end the process with its default action
    // instead of the clean stop this test checks.
    QTRY_VERIFY_WITH_TIMEOUT(catchesTerm(), 15000);
    ::kill(pid_t(process.processId()), SIGTERM);
    // A longer wait than in the other signal test, since loading the large files may continue
    // before the stop is handled.
    QVERIFY(finished.wait(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 143);
    QVERIFY(
        process.readAllStandardError().contains("patentdl download: stopped by signal 15 before any download began"));
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    // Every one of the 100000 rows prints its line; the trailing newline adds one empty element to
    // the split.
    QCOMPARE(lines.size(), Rows + 1); // the last line ends too
    QVERIFY2(lines.first().startsWith("1\trow0\tpdf\t"), lines.first());
    // Only the two input files remain in the folder: no download, part file or reservation was
    // created.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("cookies.txt"), QStringLiteral("list.txt")}));
}

// The four failure causes run in both modes. Each reason is the program's exact wording, which
// must follow "x: " on its line of standard error.
void DownloadCliTest::failedRowsSayWhy_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason"); // what follows "x: " on standard error
    for (const char *mode : {"1", "2"}) {
        QTest::addRow("mode %s: a 404", mode) << mode << "404"
                                              << "HTTP 404";
        QTest::addRow("mode %s: a refused connection", mode) << mode << "refused"
                                                             << "连接被拒绝";
        QTest::addRow("mode %s: a certificate nobody trusts", mode) << mode << "certificate"
                                                                    << "证书无效：";
        QTest::addRow("mode %s: an empty answer", mode) << mode << "empty"
                                                        << "应答为空";
    }
}

// One line on standard error per failed row, in the program's words; the
// result lines say what they always said.
void DownloadCliTest::failedRowsSayWhy()
{
    QFETCH(QString, mode);
    QFETCH(QString, what);
    QFETCH(QString, reason);
    FixtureServer secure(TestServerTls());
    secure.setReply("/x.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    // An empty body with a PDF content type is the "empty" case; the plain server serves it at the
    // same path the TLS server uses.
    m_server->setReply("/x.pdf", FixtureServer::ok(QByteArray(), "application/pdf"));
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // Listening on port 0 lets the system pick a free local port. Closing the listener right after
    // leaves that port with nothing listening, so a connection to it is refused.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x.pdf").arg(closed.serverPort());
    closed.close();
    // The address is chosen from the "what" column; any value other than 404, refused or
    // certificate falls through to the empty reply.
    const QString url = what == QLatin1String("404") ? m_server->url("/missing/x.pdf")
        : what == QLatin1String("refused")           ? refused
        : what == QLatin1String("certificate")       ? secure.url("/x.pdf")
                                                     : m_server->url("/x.pdf");
    const Run run = download({QStringLiteral("--mode"), mode, url});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.lines.value(0).startsWith(QStringLiteral("4\tx\tpdf\t")), qPrintable(run.lines.value(0)));
    // Only standard error lines starting with "x: " are kept, and there must be exactly one for
    // the single failed row x.
    const QStringList said = run.err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^x: ")));
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(QStringLiteral("x: ") + reason), qPrintable(said.first()));
}

void DownloadCliTest::zeroMaxSizeIsNoLimit_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("length");
    QTest::newRow("mode 1, declared length") << "1" << true;
    QTest::newRow("mode 1, no length") << "1" << false;
    QTest::newRow("mode 2, declared length") << "2" << true;
    QTest::newRow("mode 2, no length") << "2" << false;
}

// "0 for any", as the help says: every file is downloaded whole.
void DownloadCliTest::zeroMaxSizeIsNoLimit()
{
    QFETCH(QString, mode);
    QFETCH(bool, length);
    // sendLength chooses whether the reply declares the body length. Both cases must be downloaded
    // whole at --max-size 0.
    FixtureServer::Reply page = FixtureServer::ok(PdfBody, "application/pdf");
    page.sendLength = length;
    m_server->setReply("/page.pdf", page);
    const Run run = download({QStringLiteral("--mode"), mode, QStringLiteral("--max-size"), QStringLiteral("0"),
                              m_server->url("/page.pdf")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1);
    QVERIFY2(run.lines.at(0).startsWith(QStringLiteral("3\tpage\tpdf\t100\t100\t100%\t")), qPrintable(run.lines.at(0)));
    QFile saved(path(QStringLiteral("page.pdf")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), PdfBody);
}

// Every mix of mode and of the rename and overwrite policies is tried, with the row failing either
// by a 404 or by a refused connection.
void DownloadCliTest::redownloadLeavesTheUsersOwnFile_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("policy");
    QTest::addColumn<bool>("refused"); // else a 404
    for (const char *mode : {"1", "2"}) {
        for (const char *policy : {"rename", "overwrite"}) {
            QTest::addRow("mode %s, %s, 404: is x.pdf still the user's?", mode, policy) << mode << policy << false;
            QTest::addRow("mode %s, %s, connection refused", mode, policy) << mode << policy << true;
        }
    }
}

// A row named x fails before its headers and is queued again: the x.pdf in
// the folder is the user's, which no download of the row replaced, and it
// stays as it was.
void DownloadCliTest::redownloadLeavesTheUsersOwnFile()
{
    QFETCH(QString, mode);
    QFETCH(QString, policy);
    QFETCH(bool, refused);
    // The same free-then-closed port trick as in failedRowsSayWhy yields an address whose
    // connection is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString refusedUrl = QStringLiteral("http://127.0.0.1:%1/x.pdf").arg(closed.serverPort());
    closed.close();
    // The user's own x.pdf is created before the run, so the downloaded row x would collide with
    // it.
    QFile own(path(QStringLiteral("x.pdf")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("the user's own x");
    own.close();

    const Run run = download({QStringLiteral("--mode"), mode, QStringLiteral("--policy"), policy,
                              QStringLiteral("--auto-redownload"), QStringLiteral("failed"),
                              refused ? refusedUrl : m_server->url("/x.pdf")});
    // The retry also fails, so the run ends with exit code 1.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("the user's own x"));
    // No renamed copy, part file or reservation may be left beside x.pdf, including dot-files.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("x.pdf")});
}

// Covers the skip and rename policies, the ones whose outcome depends on whether a file of that
// name already exists.
void DownloadCliTest::killedRunLeavesNoReservationThatPassesForAFile_data()
{
    QTest::addColumn<QString>("policy");
    QTest::newRow("skip: downloaded, not taken for an existing file?") << "skip";
    QTest::newRow("rename: under its own name, not 1[001]?") << "rename";
}

// kill -9 while parallel downloads hold their name reservations: the next run
// clears them, so the page is downloaded under its name.
void DownloadCliTest::killedRunLeavesNoReservationThatPassesForAFile()
{
    QFETCH(QString, policy);
    // The reply stops after 1000 of its 200000 bytes, which keeps the first run's download open.
    FixtureServer::Reply stall = FixtureServer::ok(QByteArray(200000, 'p'), "application/pdf");
    stall.stallAfter = 1000;
    m_server->setReply("/1.pdf", stall);
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
    const QString out = m_dir->filePath(QStringLiteral("out"));
    // In mode 2 the row's final name 1.pdf is taken at once, which is the reservation this test
    // leaves behind.
    const QString reservation = QDir(out).filePath(QStringLiteral("1.pdf"));

    QProcess killed;
    killed.setWorkingDirectory(m_dir->path());
    killed.start(PatentdlProgram(),
                 {QStringLiteral("download"), QStringLiteral("--mode"), QStringLiteral("2"), QStringLiteral("--folder"),
                  out, m_server->url("/1.pdf")});
    QVERIFY(killed.waitForStarted());
    // The kill waits until the server has had exactly one request and the reserved file has size
    // 2.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->hits("/1.pdf") == 1 && QFileInfo(reservation).size() == 2, 15000);
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(10000));
    // SIGKILL cannot be caught, so the 2-byte file the run left stays in the folder.
    QCOMPARE(QFileInfo(reservation).size(), 2); // what the kill left

    // The second run gets a whole body, so with skip it must still download rather than treat the
    // leftover as an existing file.
    m_server->setReply("/1.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    const Run run = download({QStringLiteral("--mode"), QStringLiteral("2"), QStringLiteral("--policy"), policy,
                              QStringLiteral("--folder"), out, m_server->url("/1.pdf")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1);
    QVERIFY2(run.lines.at(0).startsWith(QStringLiteral("3\t1\tpdf\t100\t100\t100%\t")), qPrintable(run.lines.at(0)));
    // The leftover was cleared and replaced by the real file, so only 1.pdf exists and it holds
    // the full 100-byte body.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("1.pdf")});
    QFile saved(reservation);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), PdfBody);
}

// Defines the test program's main function for this test class.
PATENTDL_TEST_MAIN(DownloadCliTest)
#include "tst_downloadcli.moc"
