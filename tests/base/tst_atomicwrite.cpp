/*
 * Runs every writer in the Writers table against two hazards: a symbolic link planted where its
 * file goes, and a file-size limit that makes writes fail partway. Each writer is given a folder,
 * returns an empty string on success or a reason, and states the bytes it should leave. The checks
 * compare the file, the link's target and whatever else stands in the folder. A third test checks
 * the mode bits WriteFileAtomically gives a replaced file and a new one.
 */
#include "base/atomicwrite.h"
#include "base/combolistfile.h"
#include "base/listkeeper.h"
#include "record/patentfulltextfile.h"
#include "record/patentrecordfile.h"
#include "base/savefolder.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

// The files the program keeps for itself are written whole or not at all,
// and a link planted at one's name is replaced, never written through.
class AtomicWriteTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void plantedLinkIsReplaced_data();
    void plantedLinkIsReplaced();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void permissionsAsAnyNewFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
PatentRecordFile record()
{
    PatentRecordFile r;
    r.number = QStringLiteral("EP1000001");
    r.title = QStringLiteral("Ventil");
    r.source = QStringLiteral("ops");
    return r;
}

PatentFullText fullText()
{
    PatentFullText text;
    text.number = QStringLiteral("EP1000001A1");
    text.claims = {{QStringLiteral("DE"), {QStringLiteral("1. Ein Ventil.")}}};
    return text;
}

const QByteArray KeptBytes = QByteArrayLiteral("the kept list, as its session file holds it");

// A kept list written by the exit path's saveNow() or by the timed write;
// the reason is what the keeper says when the write fails.
QString keepList(const QString &path, bool timed)
{
    // The factory returns a function that yields KeptBytes, so both write paths store the bytes
    // the table expects.
    ListKeeper keeper(path, {QStringLiteral("damaged %1"), QStringLiteral("newer %1"), QStringLiteral("%1")},
                      [] { return [] { return KeptBytes; }; });
    QSignalSpy said(&keeper, &ListKeeper::statusMessage);
    QSignalSpy saved(&keeper, &ListKeeper::saved);
    if (timed) {
        // With no delay, changed() leads to a write that saved.wait() lets the event loop carry
        // out. No saved signal within the wait's timeout reads as "never written".
        keeper.setSaveDelayMs(0);
        keeper.changed();
        if (!saved.wait())
            return QStringLiteral("never written");
    } else {
        keeper.saveNow();
    }
    // The saved signal's first argument tells success. On failure the reason is the last status
    // message, or "failed" when none was sent.
    if (saved.value(0).value(0).toBool())
        return {};
    return said.isEmpty() ? QStringLiteral("failed") : said.constLast().value(0).toString();
}

// One row of the table: how to find the file under a folder, how to write it (an empty string on
// success), and the bytes it should then hold.
struct Writer
{
    const char *name;
    QString (*path)(const QString &folder);
    QString (*write)(const QString &path);
    QByteArray (*written)();
};

const Writer Writers[] = {
    {"record <prefix>.json",
     [](const QString &folder) { return PatentRecordPath(folder, QStringLiteral("Ventil-EP1000001")); },
     [](const QString &path) { return WritePatentRecord(path, record()); },
     [] { return EncodePatentRecord(record()); }},
    {"full text <prefix>.fulltext.json",
     [](const QString &folder) { return PatentFullTextPath(folder, QStringLiteral("Ventil-EP1000001")); },
     [](const QString &path) { return WritePatentFullText(path, fullText()); },
     [] { return EncodePatentFullText(fullText()); }},
    {"downloadlist.session on exit",
     [](const QString &folder) { return folder + QStringLiteral("/downloadlist.session"); },
     [](const QString &path) { return keepList(path, false); }, [] { return KeptBytes; }},
    {"patentlist.session, timed write",
     [](const QString &folder) { return folder + QStringLiteral("/patentlist.session"); },
     [](const QString &path) { return keepList(path, true); }, [] { return KeptBytes; }},
    {"SaveList.dat", [](const QString &) { return SaveListPath(); },
     [](const QString &path) {
         // WriteComboList reports only success or failure, so this writer's reason is always
         // "failed". Its path comes from SaveListPath and ignores the folder.
         return WriteComboList({QStringLiteral("/srv/patents/first"), QStringLiteral("/srv/patents/second")}, path)
             ? QString()
             : QStringLiteral("failed");
     },
     [] { return QByteArrayLiteral("/srv/patents/first\r\n/srv/patents/second\r\n"); }},
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>");
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What stands in the folder of path beside it, hidden files too.
QStringList neighbours(const QString &path)
{
    // Hidden and system entries are listed too, so a leftover temporary file beside the target
    // shows up.
    QStringList names = QFileInfo(path).dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot);
    names.removeOne(QFileInfo(path).fileName());
    return names;
}

// Writes in this process fail as on a full disk (EFBIG) past `bytes`, for as
// long as it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ is ignored first. At its default, a write past the limit would end the test
        // process; ignored, the write fails with EFBIG instead.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit changes; the hard one is kept, so the destructor can raise the soft
        // limit back.
        const rlimit limit{bytes, m_old.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};
}

void AtomicWriteTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void AtomicWriteTest::cleanup()
{
    // SaveList.dat lives at SaveListPath, outside the temporary folder, so it is removed by name.
    QFile::remove(SaveListPath());
    m_dir.reset();
}

void AtomicWriteTest::plantedLinkIsReplaced_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<QString>("planted");
    for (int i = 0; i < int(std::size(Writers)); ++i) {
        for (const char *planted : {"a link to a file", "a dangling link", "a link to a folder"})
            QTest::addRow("%s over %s", Writers[i].name, planted) << i << QString::fromLatin1(planted);
    }
}

void AtomicWriteTest::plantedLinkIsReplaced()
{
    QFETCH(int, writer);
    QFETCH(QString, planted);
    const Writer &w = Writers[writer];
    const QString path = w.path(m_dir->path());
    // Writers whose file sits in a subfolder need that folder to exist before the link can be
    // made.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The target lies elsewhere, as another user's or the user's own file would.
    const QString target = m_dir->filePath(planted.contains(QLatin1String("folder"))
                                               ? QStringLiteral("elsewhere/folder")
                                               : QStringLiteral("elsewhere/file"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("elsewhere"))));
    if (planted.contains(QLatin1String("folder")))
        QVERIFY(QDir().mkdir(target));
    else if (!planted.contains(QLatin1String("dangling")))
        QVERIFY(put(target, "not the program's"));
    QVERIFY(QFile::link(target, path));

    QCOMPARE(w.write(path), QString());

    // A write through the link would leave it a link and change its target. The checks below
    // require the link gone and the bytes in a plain file. They also require the target untouched:
    // the folder still empty, the dangling target still absent, the file still "not the
    // program's".
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(contentOf(path), w.written());
    if (planted.contains(QLatin1String("folder")))
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    else if (planted.contains(QLatin1String("dangling")))
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(contentOf(target), QByteArray("not the program's"));
    // When the file sits directly in the temporary folder, only "elsewhere" may stand beside it;
    // otherwise nothing may. Either way, no temporary file is left behind.
    QCOMPARE(neighbours(path),
             QFileInfo(path).dir() == QDir(m_dir->path()) ? QStringList{QStringLiteral("elsewhere")} : QStringList());
}

void AtomicWriteTest::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("writer");
    for (int i = 0; i < int(std::size(Writers)); ++i)
        QTest::newRow(Writers[i].name) << i;
}

void AtomicWriteTest::fullDiskKeepsTheOldFile()
{
    QFETCH(int, writer);
    const Writer &w = Writers[writer];
    const QString path = w.path(m_dir->path());
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Three bytes are written before the limit is set, so the old file exists whole. Every
    // writer's new content is longer than the eight-byte limit.
    QVERIFY(put(path, "old"));
    const QStringList before = neighbours(path);

    QString reason;
    {
        // The limit lasts only for this block, so the checks below and later rows write without
        // it.
        const FileSizeLimit limit(8);
        QVERIFY(limit.set());
        reason = w.write(path);
    }

    // The reason says the disk is full (where the writer gives one), the old
    // file stays whole, and nothing is left beside it.
    QVERIFY(!reason.isEmpty());
    if (reason != QLatin1String("failed"))
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QCOMPARE(contentOf(path), QByteArray("old"));
    // The listing must match the one taken before the write, so any temporary file the writer made
    // must be gone.
    QCOMPARE(neighbours(path), before);
}

void AtomicWriteTest::permissionsAsAnyNewFile()
{
    // A file replaced keeps the mode the user gave it; a new one gets the
    // umask's, as any program's new file does.
    const QString kept = m_dir->filePath(QStringLiteral("kept"));
    QVERIFY(put(kept, "old"));
    // Mode 0640 is set on the existing file and must survive its replacement.
    QVERIFY(::chmod(QFile::encodeName(kept).constData(), 0640) == 0);
    QCOMPARE(WriteFileAtomically(kept, "new"), QString());
    struct stat facts
    { };
    QVERIFY(::stat(QFile::encodeName(kept).constData(), &facts) == 0);
    QCOMPARE(facts.st_mode & 07777, mode_t(0640));

    // 0640 is 0666 with the 027 bits cleared. The old mask is restored right after the write,
    // before any check, so a failed check cannot leave it changed.
    const mode_t mask = ::umask(027);
    const QString fresh = m_dir->filePath(QStringLiteral("fresh"));
    const QString written = WriteFileAtomically(fresh, "new");
    ::umask(mask);
    QCOMPARE(written, QString());
    QVERIFY(::stat(QFile::encodeName(fresh).constData(), &facts) == 0);
    QCOMPARE(facts.st_mode & 07777, mode_t(0640));
    QCOMPARE(contentOf(fresh), QByteArray("new"));
}

PATENTDL_TEST_MAIN(AtomicWriteTest)
#include "tst_atomicwrite.moc"
