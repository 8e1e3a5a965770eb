#include "support/testmain.h"

#include <QProcess>

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void frame_data();
    void frame();
    void noDisplayGivesAOneLineError();

private:
    static QString program() { return qEnvironmentVariable("PATENTDL_BIN_DIR") + QStringLiteral("/patentdl"); }
};

void CommandLineTest::frame_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "patentdl 1.0.0\n" << "";
    QTest::newRow("help lists subcommands") << QStringList{"help"} << 0 << "Subcommands:" << "";
    QTest::newRow("unknown subcommand: usage, exit 2") << QStringList{"frobnicate"} << 2 << ""
                                                       << "usage: patentdl";
}

void CommandLineTest::frame()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    QProcess process;
    process.start(program(), args);
    QVERIFY(process.waitForFinished(20000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY2(out.contains(stdoutHas), qPrintable(out));
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
    if (exitCode == 2)
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
}

void CommandLineTest::noDisplayGivesAOneLineError()
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(program(), {});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY(err.contains(QStringLiteral("no display")));
}

PATENTDL_TEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
