/*
 * Runs the command-line program against inputs it must refuse and checks the exact error it
 * prints. The data function builds one row per option and kind of input. The test function turns
 * each row's Input value into a path or into stdin bytes, and builds the command line for analyse,
 * --list or the option that names a file. It then lowers the program's bound through an
 * environment variable and checks the exit code, stderr and an empty stdout. A fresh temporary
 * folder per row holds any FIFO or oversized file.
 */
#include "support/cliprocess.h"
#include "support/testmain.h"

#include "base/linereader.h"
#include "base/regularfile.h"
#include "net/trustedcertificates.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

// Files named on the command line are read as their records come, only
// when they are regular files and only up to a bound the error names: a
// device never ends, a FIFO could block for ever, a file past the bound is
// refused before it fills the memory. "-" reads stdin within the same bound.
class InputFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void namedFilesAreBounded_data();
    void namedFilesAreBounded();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// The list and cookies files' bound for these runs; the program's is 1 GB.
constexpr qint64 LoweredBound = 4096;

// One line in analyse's own input format, repeated to fill analyse inputs so that only their size,
// not a malformed line, can be the reason they are refused.
const QByteArray PatentLine = "T\tEP1 2001-01-01\tI\tA\tC\tI\t2000-01-01\thttp://127.0.0.1:1/detail\n";

// Stored in the data table as int, because QTest columns need a type the meta-type system knows,
// and this enum is not registered.
enum class Input { DevZero, Fifo, OverBound, StdinOverBound, StdinLongLine };
}

// Runs before each row; assigning a new QTemporaryDir removes the previous row's folder, so each
// row's FIFO or big file sits in a folder of its own.
void InputFilesTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void InputFilesTest::namedFilesAreBounded_data()
{
    QTest::addColumn<QString>("option"); // the option naming the file; "analyse" for analyse FILE
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("error");

    const QString notRegular = NotRegularFileText;
    const QString tooLarge = FileTooLargeText(LoweredBound);
    // Each file-naming option paired with the error expected for a file one byte past its bound;
    // the certificate option keeps its own bound, which the environment variable below does not
    // lower.
    const struct
    {
        const char *option;
        QString overBound;
    } options[] = {{"--ca-certificate", FileTooLargeText(CertificateFileMaxBytes)},
                   {"--load-cookies", tooLarge},
                   {"--list", tooLarge},
                   {"analyse", tooLarge}};
    for (const auto &named : options) {
        QTest::addRow("%s /dev/zero", named.option) << named.option << int(Input::DevZero) << notRegular;
        QTest::addRow("%s a FIFO", named.option) << named.option << int(Input::Fifo) << notRegular;
        QTest::addRow("%s a file over the bound", named.option)
            << named.option << int(Input::OverBound) << named.overBound;
    }
    // Only --list and analyse take "-" for stdin, so only they get the stdin rows.
    for (const char *option : {"--list", "analyse"}) {
        QTest::addRow("%s -, stdin over the bound", option) << option << int(Input::StdinOverBound) << tooLarge;
        QTest::addRow("%s -, stdin one endless line", option)
            << option << int(Input::StdinLongLine) << LineReader::LineTooLongText(1, LineReader::LongestLineBytes);
    }
}

void InputFilesTest::namedFilesAreBounded()
{
    QFETCH(QString, option);
    QFETCH(int, input);
    QFETCH(QString, error);
    const bool certificate = option == QLatin1String("--ca-certificate");
    const bool analyse = option == QLatin1String("analyse");

    QString file;
    QByteArray stdinBytes;
    switch (Input(input)) {
    case Input::DevZero:
        file = QStringLiteral("/dev/zero");
        break;
    case Input::Fifo:
        file = m_dir->filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        break;
    case Input::OverBound: {
        file = m_dir->filePath(QStringLiteral("big.txt"));
        QFile big(file);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Lines of the file's own kind, one byte past the bound.
        const qint64 bound = certificate ? CertificateFileMaxBytes : LoweredBound;
        const QByteArray line = analyse ? PatentLine : QByteArray("http://127.0.0.1:1/a.pdf\n");
        QByteArray bytes;
        // Worked example for a list file: each URL line is 25 bytes, the loop stops at 164 lines
        // (4100 bytes), and left(4097) writes exactly one byte past the 4096 bound, cutting the
        // last line short.
        while (bytes.size() <= bound)
            bytes += line;
        big.write(bytes.left(bound + 1));
        break;
    }
    case Input::StdinOverBound:
        file = QStringLiteral("-");
        // Unlike the file case this is not trimmed: it stops at the first size past 4096, which is
        // 4100 bytes for URL lines.
        while (stdinBytes.size() <= LoweredBound)
            stdinBytes += analyse ? PatentLine : QByteArray("http://127.0.0.1:1/a.pdf\n");
        break;
    case Input::StdinLongLine:
        file = QStringLiteral("-");
        stdinBytes = QByteArray(LineReader::LongestLineBytes + 1, 'x');
        break;
    }

    const QStringList args = analyse ? QStringList{"analyse", "--folder", m_dir->path(), file}
        : option == QLatin1String("--list")
        ? QStringList{"download", "--folder", m_dir->path(), "--list", file}
        : QStringList{"download", "--folder", m_dir->path(), option, file, "http://127.0.0.1:1/a.pdf"};
    QProcessEnvironment env;
    // The long-line row leaves the program's own file bound in place, so only the line limit can
    // refuse its input.
    if (Input(input) != Input::StdinLongLine)
        env.insert(QStringLiteral("PATENTDL_TEST_LIST_FILE_BYTES"), QString::number(LoweredBound));
    const CliRun run = RunPatentdl(args, stdinBytes, env, 20000, m_dir->path());
    // analyse reports these refusals with exit 1, download with exit 2.
    QCOMPARE(run.exitCode, analyse ? 1 : 2);
    // analyse calls stdin "stdin" in its message, while download repeats "-".
    const QString shown = file == QLatin1String("-") ? (analyse ? QStringLiteral("stdin") : file) : file;
    QVERIFY2(
        run.err.contains(QStringLiteral("patentdl %1: %2: %3").arg(analyse ? "analyse" : "download", shown, error)),
        qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

PATENTDL_TEST_MAIN(InputFilesTest)
#include "tst_inputfiles.moc"
