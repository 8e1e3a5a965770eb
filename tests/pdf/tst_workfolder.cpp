/*
 * Exercises RemoveStaleWorkFolders and WorkFolder in a temporary directory that also holds an
 * "outside" folder with a user file, which must survive every case. Each case builds one candidate
 * named with the ".patentdl-join-" prefix plus a decoy without the leading dot. It then runs the
 * cleanup and checks the returned count and what is left. HeldLock serves both to hold a folder's
 * lock and to test whether a lock can still be taken.
 */
#include "pdf/workfolder.h"
#include "support/pdfsamples.h"
#include "support/childprocesses.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

// The joins' work folders: in use while their lock is held, and then only;
// what a killed run left is removed, nothing else.
class WorkFolderTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void staleFoldersGoTheRestStays_data();
    void staleFoldersGoTheRestStays();
    void madeFolderIsHeldUntilRemoved();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void WorkFolderTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // What no removal may reach through a link.
    QVERIFY(QDir().mkdir(path(QStringLiteral("outside"))));
    QVERIFY(WriteBytes(path(QStringLiteral("outside/mine.pdf")), "the user's"));
}

void WorkFolderTest::staleFoldersGoTheRestStays_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    QTest::newRow("lock nobody holds: a killed join's") << "unlocked" << true;
    QTest::newRow("no lock file: an older version's") << "no lock" << true;
    QTest::newRow("a link inside is removed, not followed") << "link inside" << true;
    QTest::newRow("lock held: a join at work") << "held" << false;
    QTest::newRow("a link named so, to a folder") << "link" << false;
    QTest::newRow("a file named so") << "file" << false;
}

void WorkFolderTest::staleFoldersGoTheRestStays()
{
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    // The name starts with the prefix passed to the cleanup below, so only its kind and its lock
    // decide whether it goes.
    const QString folder = path(QStringLiteral(".patentdl-join-x1y2z3"));
    std::optional<HeldLock> lock;
    if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(path(QStringLiteral("outside")), folder));
    } else if (kind == QLatin1String("file")) {
        QVERIFY(WriteBytes(folder, "x"));
    } else {
        // A nested subfolder and a partial output mean removal has to clear contents, not just an
        // empty folder.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/patentdl-ocr-abc")));
        QVERIFY(WriteBytes(folder + QStringLiteral("/joined.pdf"), "half"));
        if (kind == QLatin1String("link inside"))
            QVERIFY(QFile::link(path(QStringLiteral("outside")), folder + QStringLiteral("/patentdl-ocr-abc/out")));
        if (kind != QLatin1String("no lock"))
            QVERIFY(WriteBytes(folder + QLatin1Char('/') + QLatin1String(WorkFolderLockName), {}));
        if (kind == QLatin1String("held")) {
            lock.emplace(folder + QLatin1Char('/') + QLatin1String(WorkFolderLockName));
            QVERIFY(lock->held());
        }
    }
    // The decoy lacks the leading dot, so it does not match the prefix and must stay.
    QVERIFY(QDir().mkdir(path(QStringLiteral("patentdl-join-other"))));

    // The directory is passed as native-encoded bytes; the result is the number of folders
    // removed, 1 or 0 in these cases.
    QCOMPARE(RemoveStaleWorkFolders(QFile::encodeName(m_dir->path()).toStdString(), ".patentdl-join-"),
             removed ? 1 : 0);
    // isSymLink counts a surviving link as still present, whatever exists() reports for its
    // target.
    QCOMPARE(QFileInfo::exists(folder) || QFileInfo(folder).isSymLink(), !removed);
    if (kind == QLatin1String("held"))
        QVERIFY(QFile::exists(folder + QStringLiteral("/joined.pdf")));
    QVERIFY(QFile::exists(path(QStringLiteral("outside/mine.pdf"))));
    QVERIFY(QFileInfo(path(QStringLiteral("patentdl-join-other"))).isDir());
}

void WorkFolderTest::madeFolderIsHeldUntilRemoved()
{
    WorkFolder first;
    WorkFolder second;
    QVERIFY(first.create(QFile::encodeName(m_dir->path()).toStdString(), ".patentdl-join-"));
    QVERIFY(second.create(QFile::encodeName(m_dir->path()).toStdString(), ".patentdl-join-"));
    QVERIFY(first.path() != second.path());
    const QString folder = QFile::decodeName(QByteArray::fromStdString(first.path()));
    QVERIFY(QFileInfo(folder).isDir());
    // The new folder grants no group-read, other-read or other-write permission.
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(WriteBytes(QFile::decodeName(QByteArray::fromStdString(first.filePath("joined.pdf"))), "half"));
    // Another copy of the program looks, and leaves both alone.
    QCOMPARE(RemoveStaleWorkFolders(QFile::encodeName(m_dir->path()).toStdString(), ".patentdl-join-"), 0);
    // While first holds its lock, a second HeldLock on the same file cannot take it, so a working
    // join's folder is not treated as stale.
    HeldLock taken(folder + QLatin1Char('/') + QLatin1String(WorkFolderLockName));
    QVERIFY(!taken.held());
    // remove deletes the folder together with joined.pdf, and second's folder is left in place.
    first.remove();
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(second.path()))));
}

PATENTDL_TEST_MAIN(WorkFolderTest)
#include "tst_workfolder.moc"
