/*
 * Installs the build once with cmake into a temporary prefix, then checks the installed tree and
 * runs the installed program from it. initTestCase must succeed before the other slots mean
 * anything, since all of them read from the same prefix. It skips the whole test when the two
 * environment variables naming cmake and the build folder are unset. The run helper starts a
 * program, waits up to two minutes and gathers its exit code and both output streams.
 */
#include "base/apptitle.h"
#include "support/pdfreader.h"
#include "support/pdfsamples.h"
#include "support/testmain.h"
#include "version.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

// Installs the build into a private prefix and runs the installed program,
// which has nothing of the build folder beside it.
class InstallTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void desktopEntry();
    void installedVersion();
    void installedMergeFindsItsHelper();

private:
    // Outcome of one child process; exitCode stays -1 when the process did not finish in time or
    // did not exit normally, so neither can pass for success.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QString &program, const QStringList &args);
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }
    // One prefix shared by every slot, filled by initTestCase and removed when the test object is
    // destroyed.
    QTemporaryDir m_prefix;
};

InstallTest::Run InstallTest::run(const QString &program, const QStringList &args)
{
    Run result;
    QProcess process;
    process.start(program, args);
    // On timeout the default Run is returned, with exit code -1 and empty output.
    if (!process.waitForFinished(120000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void InstallTest::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const QString cmake = qEnvironmentVariable("PATENTDL_CMAKE");
    const QString build = qEnvironmentVariable("PATENTDL_BUILD_DIR");
    if (cmake.isEmpty() || build.isEmpty())
        QSKIP("PATENTDL_CMAKE and PATENTDL_BUILD_DIR name cmake and the build folder");
    // cmake --install with --prefix puts the build's install rules under the temporary folder
    // instead of the configured prefix.
    const Run install = run(cmake, {QStringLiteral("--install"), build, QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
}

void InstallTest::layout_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("gzipped");
    // Each installed path, whether it must be executable and whether it must start with the gzip
    // magic; helper programs sit under libexec rather than bin.
    QTest::newRow("program") << "bin/patentdl" << true << false;
    QTest::newRow("merge program") << "libexec/patentdl/patentdl-merge" << true << false;
    QTest::newRow("text layer program") << "libexec/patentdl/patentdl-ocr" << true << false;
    QTest::newRow("sound 101") << "share/patentdl/101.wav" << false << false;
    QTest::newRow("sound 102") << "share/patentdl/102.wav" << false << false;
    QTest::newRow("sound 103") << "share/patentdl/103.wav" << false << false;
    QTest::newRow("menu entry") << "share/applications/org.patentdl.PatentDL.desktop" << false << false;
    QTest::newRow("AppStream metadata") << "share/metainfo/org.patentdl.PatentDL.metainfo.xml" << false << false;
    QTest::newRow("icon") << "share/icons/hicolor/scalable/apps/patentdl.svg" << false << false;
    QTest::newRow("manual page") << "share/man/man1/patentdl.1.gz" << false << true;
    QTest::newRow("bash completion") << "share/bash-completion/completions/patentdl" << false << false;
    QTest::newRow("copyright") << "share/doc/patentdl/copyright" << false << false;
    QTest::newRow("changelog") << "share/doc/patentdl/changelog.gz" << false << true;
}

void InstallTest::layout()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    QFETCH(bool, gzipped);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    QCOMPARE(file.isExecutable(), executable);
    if (gzipped) {
        QFile raw(file.filePath());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // 0x1f 0x8b are the two bytes every gzip stream begins with.
        QCOMPARE(raw.read(2), QByteArray("\x1f\x8b"));
    }
    // Only the program itself lands in bin/.
    QVERIFY(!QFileInfo::exists(installed(QStringLiteral("bin/patentdl-merge"))));
}

void InstallTest::desktopEntry()
{
    // Desktop entries read as INI: the [Desktop Entry] group holds the keys, and localized keys
    // keep their bracketed locale in the key name.
    QSettings entry(installed(QStringLiteral("share/applications/org.patentdl.PatentDL.desktop")),
                    QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    // English by default, Chinese where the desktop speaks it.
    QCOMPARE(entry.value(QStringLiteral("Name")).toString(),
             QStringLiteral("Vornix European Patent Search and Batch Download Manager"));
    QCOMPARE(entry.value(QStringLiteral("Name[zh_CN]")).toString(), AppTitle());
    QCOMPARE(entry.value(QStringLiteral("Name[zh_TW]")).toString(), AppTitle());
    QCOMPARE(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("patentdl"));
    QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("patentdl"));
    QCOMPARE(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    // The list separator of desktop entries is a comma to QSettings.
    QFile raw(installed(QStringLiteral("share/applications/org.patentdl.PatentDL.desktop")));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // Checking the raw bytes between newlines pins the whole Categories line, including its
    // trailing semicolon.
    QVERIFY(raw.readAll().contains("\nCategories=Office;\n"));
}

void InstallTest::installedVersion()
{
    const Run version = run(installed(QStringLiteral("bin/patentdl")), {QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // The installed binary must report the same version the build's version header holds, prefixed
    // by the program name.
    QCOMPARE(version.out.trimmed(), QStringLiteral("patentdl ") + QString::fromLatin1(BuildVersion::text));
}

// merge runs from bin while its helper is installed under libexec; a successful join with pages in
// the order A1, A2, B1 shows that the installed program found it.
void InstallTest::installedMergeFindsItsHelper()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString first = work.filePath(QStringLiteral("a.pdf"));
    const QString second = work.filePath(QStringLiteral("b.pdf"));
    const QString output = work.filePath(QStringLiteral("joined.pdf"));
    QVERIFY(WriteBytes(first, MakePdf({QStringLiteral("A1"), QStringLiteral("A2")})));
    QVERIFY(WriteBytes(second, MakePdf({QStringLiteral("B1")})));
    const Run merge = run(installed(QStringLiteral("bin/patentdl")),
                          {QStringLiteral("merge"), QStringLiteral("--output"), output, first, second});
    QVERIFY2(merge.exitCode == 0, qPrintable(merge.out + merge.err));
    QCOMPARE(PageMarkers(output), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}));
}

PATENTDL_TEST_MAIN(InstallTest)
#include "tst_install.moc"
