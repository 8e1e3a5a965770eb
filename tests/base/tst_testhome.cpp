#include "support/testmain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

// Every test program keeps its home (settings, browser profile) in a
// temporary folder of its own; it must be gone when the program ends, passed
// or failed.
class TestHomeTest : public QObject
{
    Q_OBJECT
private slots:
    void homeIsPrivate();
    void homeIsRemovedAtTheEnd_data();
    void homeIsRemovedAtTheEnd();
    // Run only as the child of homeIsRemovedAtTheEnd.
    void child();
};

void TestHomeTest::homeIsPrivate()
{
    QVERIFY(QDir(TestHome()).exists());
    QCOMPARE(QDir::homePath(), TestHome());
}

void TestHomeTest::homeIsRemovedAtTheEnd_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("passing program") << "pass" << 0;
    QTest::newRow("failing program") << "fail" << 1;
}

void TestHomeTest::homeIsRemovedAtTheEnd()
{
    QFETCH(QString, outcome);
    QFETCH(int, exitCode);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QStringLiteral("PATENTDL_TESTHOME_CHILD"), outcome);
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("child")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), exitCode);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("home: ") + temp.path()), qPrintable(out));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestHomeTest::child()
{
    const QString outcome = qEnvironmentVariable("PATENTDL_TESTHOME_CHILD");
    if (outcome.isEmpty())
        QSKIP("runs as a child process only");
    // Leave something in the home, as settings and profiles do.
    UseFreshSettings();
    QVERIFY(QDir().mkpath(TestHome() + QStringLiteral("/data/deep/folder")));
    QFile file(TestHome() + QStringLiteral("/data/deep/folder/file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    printf("home: %s\n", qPrintable(TestHome()));
    fflush(stdout);
    if (outcome == QLatin1String("fail"))
        QFAIL("failing on purpose");
}

PATENTDL_TEST_MAIN(TestHomeTest)
#include "tst_testhome.moc"
