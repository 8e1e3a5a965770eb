#include "support/cliprocess.h"
#include "support/testmain.h"

#include "search/opsclient.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>

// Every wait of the command line ends: an OPS request that is never
// answered fails in time, and SIGINT or SIGTERM ends a subcommand in any
// wait, from its start, with 130 or 143. The service that never answers
// is a server on 127.0.0.1 that takes connections and says nothing.
class CliWaitsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void unansweredOpsRequestFails_data();
    void unansweredOpsRequestFails();
    void signalEndsEveryWait_data();
    void signalEndsEveryWait();

private:
    QString silentBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_silent->serverPort()); }
    // The arguments with SILENT as the silent server's address and LIST as a
    // list file with one OPS page row under it.
    QStringList expand(const QStringList &args) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTcpServer> m_silent;
};

namespace {
QProcessEnvironment account()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATENTDL_OPS_KEY"), QStringLiteral("key"));
    env.insert(QStringLiteral("PATENTDL_OPS_SECRET"), QStringLiteral("secret"));
    return env;
}

// True once the process catches the signal rather than dying of it: its
// own mask in /proc.
bool catches(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1) != 0;
    }
    return false;
}
}

void CliWaitsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_silent = std::make_unique<QTcpServer>();
    QVERIFY(m_silent->listen(QHostAddress::LocalHost));
}

QStringList CliWaitsTest::expand(const QStringList &args) const
{
    QStringList expanded;
    for (QString arg : args) {
        if (arg == QLatin1String("LIST")) {
            arg = m_dir->filePath(QStringLiteral("ops.txt"));
            QFile list(arg);
            if (list.open(QIODevice::WriteOnly))
                list.write(
                    (silentBase()
                     + "/3.2/rest-services/published-data/images/EP/1000003/A1/fullimage.pdf?Range=1\tp-001\tpdf\t"
                     + m_dir->path() + "\t\n")
                        .toUtf8());
        }
        expanded << arg.replace(QLatin1String("SILENT"), silentBase());
    }
    return expanded;
}

void CliWaitsTest::unansweredOpsRequestFails_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("ops-search: the token request") << QStringList{"--ops-host", "SILENT/3.2", "ops-search", "ti=x"};
    QTest::newRow("download of OPS rows: the token request")
        << QStringList{"--ops-host", "SILENT/3.2", "download", "--list", "LIST"};
}

// With its time-out lowered for the run (the figure is 60 s), a request the
// service never answers fails with the time it had.
void CliWaitsTest::unansweredOpsRequestFails()
{
    QFETCH(QStringList, args);
    QProcessEnvironment env = account();
    env.insert(QStringLiteral("PATENTDL_TEST_OPS_ANSWER_MS"), QStringLiteral("1000"));
    const CliRun run = RunPatentdl(expand(args), {}, env, 30000, m_dir->path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(OpsClient::noAnswerText(1000)), qPrintable(run.err));
    QVERIFY(m_silent->hasPendingConnections());
}

void CliWaitsTest::signalEndsEveryWait_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("servesSilently"); // the wait is for the silent server
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("ops-search, its token request unanswered")
        << QStringList{"--ops-host", "SILENT/3.2", "ops-search", "ti=x"} << true << int(SIGTERM) << 143;
    QTest::newRow("download of OPS rows, the token request unanswered")
        << QStringList{"--ops-host", "SILENT/3.2", "download", "--list", "LIST"} << true << int(SIGTERM) << 143;
    QTest::newRow("download of OPS rows, Ctrl-C")
        << QStringList{"--ops-host", "SILENT/3.2", "download", "--list", "LIST"} << true << int(SIGINT) << 130;
    QTest::newRow("download --list -, nothing on stdin")
        << QStringList{"download", "--list", "-"} << false << int(SIGTERM) << 143;
    QTest::newRow("analyse, nothing on stdin")
        << QStringList{"analyse", "--folder", "."} << false << int(SIGTERM) << 143;
    QTest::newRow("analyse -, Ctrl-C") << QStringList{"analyse", "--folder", ".", "-"} << false << int(SIGINT) << 130;
    QTest::newRow("harvest, the page unanswered")
        << QStringList{"harvest", "--timeout", "300", "SILENT/results"} << true << int(SIGTERM) << 143;
}

// stdin stays open and silent; the signal comes once the process watches
// for it and, where a server is asked, once it has connected.
void CliWaitsTest::signalEndsEveryWait()
{
    QFETCH(QStringList, args);
    QFETCH(bool, servesSilently);
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(account());
    process.setProcessEnvironment(env);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(PatentdlProgram(), expand(args));
    QVERIFY(process.waitForStarted());
    if (servesSilently)
        QTRY_VERIFY_WITH_TIMEOUT(m_silent->hasPendingConnections(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(catches(process.processId(), signal), 30000);
    ::kill(pid_t(process.processId()), signal);
    const bool ended = finished.wait(15000);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    QVERIFY2(ended, qPrintable(process.readAllStandardError()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
}

PATENTDL_TEST_MAIN(CliWaitsTest)
#include "tst_waits.moc"
