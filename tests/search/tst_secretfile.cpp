/*
 * Tests ReadSecretFile, WriteSecretFile and RemoveSecretFile on files built in a temporary folder
 * under TestHome. The read test makes the path in the row's Form, reads it, and compares the
 * problem text with the SecretFileText message that the row's Said value names. Its rows accept a
 * regular file of mode 0600 whose content is UTF-8, not empty once a trailing line end is dropped,
 * and at most 4096 bytes. The write test sets a umask, writes over nothing, a 0644 file or a link,
 * checks the result with lstat, reads it back and removes it twice.
 */
#include "search/secretfile.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// How the file at the path is made before it is read.
enum class Form { Absent, File, LinkToGoodFile, Fifo, Folder, OthersFile };
// What reading it is to say.
enum class Said { Secret, Missing, Link, NotRegular, NotOwner, WrongMode, Empty, TooLarge, NotUtf8, Unreadable };
}
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(Said)

// The secret's file: read only in the one safe form, written so that no one
// else can ever read it.
class SecretFileTest : public QObject
{
    Q_OBJECT
private slots:
    void readTakesOnlyAPrivateRegularFile_data();
    void readTakesOnlyAPrivateRegularFile();
    void writeLeavesOnlyA0600File_data();
    void writeLeavesOnlyA0600File();
};

void SecretFileTest::readTakesOnlyAPrivateRegularFile_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("mode");
    QTest::addColumn<Said>("said");
    QTest::addColumn<QString>("secret");
    const QByteArray s("s3cr3t");
    QTest::newRow("0600: read") << Form::File << s << 0600 << Said::Secret << QStringLiteral("s3cr3t");
    // The carriage return and newline are dropped from the secret, while the non-ASCII characters
    // come through as UTF-8.
    QTest::newRow("0600, UTF-8 and a line end typed by hand: read without it")
        << Form::File << QStringLiteral("密钥ü\r\n").toUtf8() << 0600 << Said::Secret << QStringLiteral("密钥ü");
    // 4096 bytes is the largest size accepted; the 4097-byte row below gives TooLarge.
    QTest::newRow("0600, exactly 4 KB: read")
        << Form::File << QByteArray(4096, 'a') << 0600 << Said::Secret << QString(4096, QLatin1Char('a'));
    // The mode must be exactly 0600: wider modes are refused, and so is the narrower 0400.
    QTest::newRow("0644: refused, naming 0644") << Form::File << s << 0644 << Said::WrongMode << QString();
    QTest::newRow("0640: refused, naming 0640") << Form::File << s << 0640 << Said::WrongMode << QString();
    QTest::newRow("0400: refused, naming 0400") << Form::File << s << 0400 << Said::WrongMode << QString();
    QTest::newRow("a link to a 0600 file: refused") << Form::LinkToGoodFile << s << 0600 << Said::Link << QString();
    QTest::newRow("empty: refused") << Form::File << QByteArray() << 0600 << Said::Empty << QString();
    // Once the line end is dropped nothing remains, so this reads as Empty just like a zero-byte
    // file.
    QTest::newRow("a line end only: empty") << Form::File << QByteArray("\n") << 0600 << Said::Empty << QString();
    QTest::newRow("one byte over 4 KB: refused")
        << Form::File << QByteArray(4097, 'a') << 0600 << Said::TooLarge << QString();
    QTest::newRow("not UTF-8: refused") << Form::File << QByteArray("\xff\xfe\x00x", 4) << 0600 << Said::NotUtf8
                                        << QString();
    // Opening a FIFO for reading blocks until a writer appears, so this row expects a refusal that
    // returns without one.
    QTest::newRow("a FIFO: refused without waiting for a writer")
        << Form::Fifo << s << 0600 << Said::NotRegular << QString();
    QTest::newRow("a folder: refused") << Form::Folder << s << 0700 << Said::NotRegular << QString();
    QTest::newRow("missing: said so") << Form::Absent << s << 0600 << Said::Missing << QString();
    // Mode 0000 cannot be opened by its owner, so the message carries the system's text for
    // EACCES.
    QTest::newRow("mode 0000, unreadable: the system's reason")
        << Form::File << s << 0000 << Said::Unreadable << QString();
    QTest::newRow("0600 of another user: refused") << Form::OthersFile << s << 0600 << Said::NotOwner << QString();
}

void SecretFileTest::readTakesOnlyAPrivateRegularFile()
{
    QFETCH(Form, form);
    QFETCH(QByteArray, bytes);
    QFETCH(int, mode);
    QFETCH(Said, said);
    QFETCH(QString, secret);
    // Root is never denied permission, so the unreadable row cannot happen for it; only root may
    // give a file to another user, so the other-owner row needs it.
    const bool root = ::geteuid() == 0;
    if (said == Said::Unreadable && root)
        QSKIP("root reads a file of any mode: no permission is denied to it");
    if (form == Form::OthersFile && !root)
        QSKIP("only root can give a file to another user");

    QTemporaryDir dir(TestHome() + QStringLiteral("/secret-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("patentdl.ops-secret"));
    const QByteArray name = QFile::encodeName(path);
    // The mode is set by chmod after writing, so it is exact whatever umask the file was created
    // under.
    const auto writeFile = [&bytes](const QString &at, int fileMode) {
        QFile file(at);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
            && ::chmod(QFile::encodeName(at).constData(), mode_t(fileMode)) == 0;
    };
    switch (form) {
    case Form::Absent:
        break;
    case Form::File:
        QVERIFY(writeFile(path, mode));
        break;
    case Form::LinkToGoodFile:
        QVERIFY(writeFile(dir.filePath(QStringLiteral("target")), 0600));
        // The link's target is a good 0600 file, so a refusal can come only from the path being a
        // link.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("target")), path));
        break;
    case Form::Fifo:
        QCOMPARE(::mkfifo(name.constData(), mode_t(mode)), 0);
        break;
    case Form::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    case Form::OthersFile:
        QVERIFY(writeFile(path, mode));
        // Hands the file to user and group 65534, which differ from the root running this row.
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        break;
    }

    QString problem;
    const std::optional<QString> read = ReadSecretFile(path, &problem);
    // value_or turns a refused read into an empty string, and the next check still tells an empty
    // secret from none.
    QCOMPARE(read.value_or(QString()), secret);
    QCOMPARE(read.has_value(), said == Said::Secret);
    switch (said) {
    case Said::Secret:
        QVERIFY(problem.isEmpty());
        break;
    case Said::Missing:
        QCOMPARE(problem, SecretFileText::missing(path));
        break;
    case Said::Link:
        QCOMPARE(problem, SecretFileText::link(path));
        break;
    case Said::NotRegular:
        QCOMPARE(problem, SecretFileText::notRegular(path));
        break;
    case Said::NotOwner:
        QCOMPARE(problem, SecretFileText::notOwner(path));
        break;
    case Said::WrongMode:
        QCOMPARE(problem, SecretFileText::wrongMode(path, uint(mode)));
        break;
    case Said::Empty:
        QCOMPARE(problem, SecretFileText::empty(path));
        break;
    case Said::TooLarge:
        QCOMPARE(problem, SecretFileText::tooLarge(path));
        break;
    case Said::NotUtf8:
        QCOMPARE(problem, SecretFileText::notUtf8(path));
        break;
    case Said::Unreadable:
        // strerror gives text in the local 8-bit encoding, decoded the same way to match the
        // message.
        QCOMPARE(problem, SecretFileText::unreadable(path, QString::fromLocal8Bit(std::strerror(EACCES))));
        break;
    }
    // Every refusal names the file; a refused mode also says it in octal.
    if (said != Said::Secret)
        QVERIFY2(problem.contains(path), qPrintable(problem));
    if (said == Said::WrongMode) {
        // Formats the mode in octal, padded to three digits, behind a leading 0: 0644 is 420,
        // giving "644" and then "0644"; 0400 gives "0400".
        const QString octal = QStringLiteral("0%1").arg(mode, 3, 8, QLatin1Char('0'));
        QVERIFY2(problem.contains(QStringLiteral("权限是") + octal), qPrintable(problem));
    }
}

void SecretFileTest::writeLeavesOnlyA0600File_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<Form>("before");
    QTest::newRow("umask 000, no file yet") << 000 << Form::Absent;
    QTest::newRow("umask 022, a 0644 file there: replaced by a 0600 one") << 022 << Form::File;
    QTest::newRow("umask 077, a link there: the link replaced, its target untouched") << 077 << Form::LinkToGoodFile;
}

void SecretFileTest::writeLeavesOnlyA0600File()
{
    QFETCH(int, mask);
    QFETCH(Form, before);
    QTemporaryDir dir(TestHome() + QStringLiteral("/secret-XXXXXX"));
    QVERIFY(dir.isValid());
    // In the Absent row the config folder does not exist, so WriteSecretFile must create it.
    const QString path = dir.filePath(QStringLiteral("config/patentdl.ops-secret")); // its folder made on the way
    const QString target = dir.filePath(QStringLiteral("target"));
    if (before != Form::Absent) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // In the File row the old 0644 file is the path itself; in the link row it is the target,
        // and the path becomes a link to it.
        QFile old(before == Form::File ? path : target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old secret");
        old.close();
        QVERIFY(::chmod(QFile::encodeName(old.fileName()).constData(), 0644) == 0);
        if (before == Form::LinkToGoodFile)
            QVERIFY(QFile::link(target, path));
    }

    const QString secret = QStringLiteral("新-s3cr3t-ü");
    const mode_t previous = ::umask(mode_t(mask));
    // The scope guard restores the previous umask even when a check below returns early.
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    QString problem;
    QVERIFY2(WriteSecretFile(path, secret, &problem), qPrintable(problem));

    struct stat facts
    { };
    // lstat does not follow links, so a link left at the path shows as a link and fails S_ISREG.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &facts), 0);
    QVERIFY(S_ISREG(facts.st_mode));
    // 07777 keeps the permission, setuid, setgid and sticky bits, which must come to exactly 0600
    // under every umask tried.
    QCOMPARE(facts.st_mode & 07777, mode_t(0600));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), secret.toUtf8());
    QCOMPARE(ReadSecretFile(path).value_or(QString()), secret);
    // No temporary file is left beside it.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("patentdl.ops-secret")});
    if (before == Form::LinkToGoodFile) {
        QFile untouched(target);
        QVERIFY(untouched.open(QIODevice::ReadOnly));
        // The target keeps its old content: the write replaced the link, not what it pointed to.
        QCOMPARE(untouched.readAll(), QByteArray("old secret"));
    }

    QVERIFY(RemoveSecretFile(path));
    QVERIFY(!QFileInfo::exists(path));
    // Removing a file that is not there still reports success.
    QVERIFY(RemoveSecretFile(path)); // nothing there: nothing left
}

PATENTDL_TEST_MAIN(SecretFileTest)
#include "tst_secretfile.moc"
