/*
 * Runs the built patentdl program's check subcommand on files made in a temporary folder and
 * compares its exit code, standard output and standard error for each data row. initTestCase
 * writes the files once and makes that folder current; each row then starts a fresh process there,
 * so the files are named relative to it. The rows cover plain type detection, the --pdf check,
 * "--" ending the options, and usage errors that exit with 2.
 */
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class CheckCommandTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void check_data();
    void check();

private:
    // The program is found through PATENTDL_BIN_DIR, so the test depends on whoever runs it
    // setting that variable.
    static QString program() { return qEnvironmentVariable("PATENTDL_BIN_DIR") + QStringLiteral("/patentdl"); }
    QTemporaryDir m_dir;
};

void CheckCommandTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The fixture files below are opened by relative name, so they land in the temporary folder
    // only because it is now the current directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // good.pdf, UPPER.PDF and -dash.pdf start with the PDF marker; page.pdf and x#1.pdf hold HTML;
    // empty.pdf and short.pdf are too short to hold the whole marker; notes.txt is plain text.
    const QList<QPair<QString, QByteArray>> files{
        {"good.pdf", "%PDF-1.4\n..."},
        {"UPPER.PDF", "%PDF-1.7"},
        {"page.pdf", "<html><head><title>error</title></head></html>"},
        {"empty.pdf", ""},
        {"short.pdf", "%PD"},
        {"notes.txt", "just text, nothing known"},
        {"x#1.pdf", "<html><title>x</title></html>"},
        {"-dash.pdf", "%PDF"},
    };
    for (const auto &[name, content] : files) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A folder whose name ends in .pdf, to see how check treats a path that is not a regular file.
    QVERIFY(QDir().mkdir("folder.pdf"));
}

void CheckCommandTest::check_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");

    // One tab-separated line per argument, in argument order. A missing file, a folder and an
    // empty file are reported as "-", and the exit code stays 0.
    QTest::newRow("types, one line per file")
        << QStringList{"check", "good.pdf", "page.pdf", "notes.txt", "missing.bin", "folder.pdf", "empty.pdf"} << 0
        << "pdf\tgood.pdf\nhtm\tpage.pdf\n-\tnotes.txt\n-\tmissing.bin\n-\tfolder.pdf\n-\tempty.pdf\n";
    // UPPER.PDF is checked like good.pdf, so the extension is matched in either case; notes.txt is
    // skipped.
    QTest::newRow("pdf check all good") << QStringList{"check", "--pdf", "good.pdf", "UPPER.PDF", "notes.txt"} << 0
                                        << "ok\tgood.pdf\nok\tUPPER.PDF\nskip\tnotes.txt\n";
    // Under --pdf a missing file and a folder count as bad, unlike the plain row above, and any
    // bad file makes the exit code 1.
    QTest::newRow("pdf check with bad files")
        << QStringList{"check",     "--pdf",       "good.pdf",   "page.pdf", "empty.pdf",
                       "short.pdf", "missing.pdf", "folder.pdf", "x#1.pdf"}
        << 1
        << "ok\tgood.pdf\nbad\tpage.pdf\nbad\tempty.pdf\nbad\tshort.pdf\nbad\tmissing.pdf\nbad\tfolder.pdf\nskip\tx#1.pdf\n";
    // Without "--", -dash.pdf would be read as an option, and an unknown option is a usage error,
    // as the last row shows.
    QTest::newRow("-- ends the options") << QStringList{"check", "--pdf", "--", "-dash.pdf"} << 0 << "ok\t-dash.pdf\n";
    // Usage errors exit with 2 and print nothing on standard output.
    QTest::newRow("no files") << QStringList{"check"} << 2 << "";
    QTest::newRow("only --pdf") << QStringList{"check", "--pdf"} << 2 << "";
    QTest::newRow("unknown option") << QStringList{"check", "--deep", "good.pdf"} << 2 << "";
}

void CheckCommandTest::check()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(program(), args);
    // A run that takes longer than 20 s fails the row here.
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), out);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // Usage errors must start with the "patentdl check: " prefix and end with the usage and help
    // lines; every other row, exit code 1 included, must leave standard error empty.
    if (exitCode == 2)
        QVERIFY2(err.endsWith(QString("\nusage: patentdl check [--pdf] FILE...\n"
                                      "Try 'patentdl check --help' for more information.\n"))
                     && err.startsWith("patentdl check: "),
                 qPrintable(err));
    else
        QCOMPARE(err, QString());
}

PATENTDL_TEST_MAIN(CheckCommandTest)
#include "tst_checkcommand.moc"
