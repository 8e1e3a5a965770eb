/*
 * Tests KeptPatentList, which writes a PatentList to a session file and reads it back into a list.
 * A writer saves rows with saveNow, and a second KeptPatentList over another list restores them,
 * adding only rows whose detailUrl is not already there. Damaged bytes, each built from a real
 * encode result, must leave the list empty, be renamed beside the session file with their bytes
 * unchanged, and raise exactly one statusMessage. Further tests cover the delayed write started by
 * watch and setSaveDelayMs, and a hand-built file with nine texts a row. init gives each test
 * fresh settings and its own temporary directory.
 */
#include "base/keptfile.h"
#include "search/patentlist.h"
#include "search/keptpatentlist.h"
#include "support/testmain.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

// The search window's patent list kept in its session file: every column
// and status back, damaged files set aside, writes after a change.
class KeptPatentListTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test. The new QTemporaryDir replaces the last one, so no session file or
    // set-aside copy carries over into the next test.
    void init();
    void roundTripKeepsEveryColumnAndStatus();
    void damagedFilesAreSetAside_data();
    void damagedFilesAreSetAside();
    void changesAreWrittenAfterTheDelay();
    void aListKeptBeforeFamiliesStillComesBack();

private:
    // Set-aside copies are looked for beside this file, under its name followed by ".broken-" and
    // a suffix.
    QString sessionPath() const { return m_dir->filePath(QStringLiteral("patentlist.session")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// Three rows: a fully filled Success row, the same data as Failed, and a bare row with only a
// title and a URL. Each detailUrl differs because rows are found again by that key through
// rowOfKey. The quotes, CJK and umlauts check that text survives encoding.
QList<PatentRecord> sampleRows()
{
    PatentRecord analysed;
    analysed.title = QStringLiteral("Widget holder “clamp” 夹具");
    analysed.numberAndDate = QStringLiteral("EP3123456(A1)2017-02-01|EP3123456(B1)2019-05-05");
    analysed.status = PatentStatus::Success;
    analysed.inventors = QStringLiteral("MÜLLER JÜRGEN [DE]|DOE JANE");
    analysed.applicants = QStringLiteral("ACME CORP [US]");
    analysed.cpcClasses = QStringLiteral("B25B5/00");
    analysed.ipcClasses = QStringLiteral("B25B5/00");
    analysed.priorityDate = QStringLiteral("2015-06-30");
    analysed.detailUrl = QStringLiteral("https://search.example/doc?CC=EP&NR=3123456A1");
    analysed.familyId = QStringLiteral("42157612");
    PatentRecord failed = analysed;
    failed.status = PatentStatus::Failed;
    failed.detailUrl = QStringLiteral("https://search.example/doc?CC=EP&NR=3123457A1");
    PatentRecord fresh;
    fresh.title = QStringLiteral("Bare");
    fresh.detailUrl = QStringLiteral("https://search.example/doc?CC=EP&NR=3123458A1");
    return {analysed, failed, fresh};
}

// Replaces the file with the raw bytes. The QFile closes when it leaves scope, so the bytes are on
// disk before the caller opens the session.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}

void KeptPatentListTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void KeptPatentListTest::roundTripKeepsEveryColumnAndStatus()
{
    PatentList kept;
    kept.addRecords(sampleRows());
    // These statuses match the ones already in the records, so the comparison below sees them
    // whichever source restore keeps.
    kept.setStatus(0, PatentStatus::Success);
    kept.setStatus(1, PatentStatus::Failed);
    KeptPatentList writer(kept, sessionPath());
    QVERIFY(writer.saveNow());

    PatentList list;
    // The bare row is already in the list, so restore adds only the other two: it returns 2 and
    // the count becomes 3, not 4.
    list.addRecords({sampleRows().at(2)}); // already there: skipped
    KeptPatentList session(list, sessionPath());
    QCOMPARE(session.restore(), 2);
    QCOMPARE(list.count(), 3);
    const QList<PatentRecord> want = sampleRows();
    // Only rows 0 and 1 came from the file. Row 2 is the one added before restore.
    for (int i = 0; i < 2; ++i) {
        const PatentRecord &got = list.at(list.rowOfKey(want.at(i).detailUrl));
        QCOMPARE(got.title, want.at(i).title);
        QCOMPARE(got.numberAndDate, want.at(i).numberAndDate);
        QCOMPARE(got.status, want.at(i).status);
        QCOMPARE(got.inventors, want.at(i).inventors);
        QCOMPARE(got.applicants, want.at(i).applicants);
        QCOMPARE(got.cpcClasses, want.at(i).cpcClasses);
        QCOMPARE(got.ipcClasses, want.at(i).ipcClasses);
        QCOMPARE(got.priorityDate, want.at(i).priorityDate);
        QCOMPARE(got.familyId, want.at(i).familyId);
        // Selection is not restored: every restored row comes back unselected.
        QVERIFY(!got.selected);
    }
    // A good file is read in place and never set aside.
    QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("*.broken-*")}).isEmpty());
}

void KeptPatentListTest::damagedFilesAreSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("newer");
    // Each bad variant starts from real encode output, so it differs from a valid file in exactly
    // one way.
    const QByteArray good = KeptPatentList::encode(sampleRows());
    QTest::newRow("cut in the middle") << good.left(good.size() / 2) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QByteArray flipped = good;
    // Flips bit 0x20 of the third byte from the end. A single-bit change in the body must still be
    // caught as damage and not read as data.
    flipped[flipped.size() - 3] = char(flipped.at(flipped.size() - 3) ^ 0x20);
    QTest::newRow("one byte changed") << flipped << false;
    QByteArray newer = good;
    {
        // Writes quint32 3 over bytes 4 to 7, in QDataStream's default big-endian order. The row
        // expects NewerText, so restore must read that field as a format it does not know, not as
        // damage.
        QDataStream out(&newer, QIODevice::ReadWrite);
        out.skipRawData(4);
        out << quint32(3);
    }
    QTest::newRow("from a newer program") << newer << true;
    QByteArray downloadList = good;
    downloadList[1] = 'D'; // another list's magic word
    QTest::newRow("another kind of session file") << downloadList << false;
}

// Nothing is restored, the file is renamed aside as it was, the message
// says why, and the next write makes a good file again.
void KeptPatentListTest::damagedFilesAreSetAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, newer);
    writeBytes(sessionPath(), bytes);
    PatentList list;
    KeptPatentList session(list, sessionPath());
    // The spy is attached before restore so that the single message is caught.
    QSignalSpy messages(&session, &KeptPatentList::statusMessage);
    QCOMPARE(session.restore(), 0);
    QCOMPARE(list.count(), 0);
    const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("patentlist.session.broken-*")});
    // Exactly one copy is set aside per failed restore.
    QCOMPARE(aside.size(), 1);
    QFile kept(m_dir->filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    QCOMPARE(messages.size(), 1);
    // The message is filled with the set-aside file's name as entryList gives it, not a full path.
    QCOMPARE(messages.first().first().toString(),
             (newer ? KeptPatentList::NewerText : KeptPatentList::DamagedText).arg(aside.first()));

    // After the bad file is moved away, saveNow writes a fresh file at the original path that
    // decode accepts with all three rows.
    list.addRecords(sampleRows());
    QVERIFY(session.saveNow());
    QList<PatentRecord> read;
    QFile file(sessionPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(KeptPatentList::decode(file.readAll(), read));
    QCOMPARE(read.size(), 3);
}

void KeptPatentListTest::changesAreWrittenAfterTheDelay()
{
    PatentList list;
    KeptPatentList session(list, sessionPath());
    // A 20 ms delay keeps the test short. watch is called before any change so that addRecords and
    // setStatus are both seen.
    session.setSaveDelayMs(20);
    session.watch();
    list.addRecords(sampleRows());
    list.setStatus(2, PatentStatus::NoPdf);
    // The write is deferred: straight after the changes, no file exists yet.
    QVERIFY(!QFile::exists(sessionPath()));
    QList<PatentRecord> read;
    // QTRY_VERIFY keeps re-running the lambda while processing events, so the save timer can fire.
    // An absent or undecodable file keeps it polling until timeout.
    QTRY_VERIFY([&] {
        QFile file(sessionPath());
        return file.open(QIODevice::ReadOnly) && KeptPatentList::decode(file.readAll(), read);
    }());
    QCOMPARE(read.size(), 3);
    // The saved rows include the later setStatus change, not only the added records.
    QCOMPARE(read.at(2).status, PatentStatus::NoPdf);
}

PATENTDL_TEST_MAIN(KeptPatentListTest)
#include "tst_keptpatentlist.moc"

// A list kept by the program before it knew families: nine texts a row.
void KeptPatentListTest::aListKeptBeforeFamiliesStillComesBack()
{
    // The row is built by hand in the older nine-text layout, with no family id after the URL.
    const PatentRecord want = sampleRows().at(0);
    QByteArray body;
    for (const QString &text : {want.title, want.numberAndDate, want.status, want.inventors, want.applicants,
                                want.cpcClasses, want.ipcClasses, want.priorityDate, want.detailUrl})
        KeptFile::putText(body, text);
    // KeptFile::frame wraps the body as the reader expects. restore must accept it as one row and
    // not set the file aside.
    writeBytes(sessionPath(), KeptFile::frame(0x50504C53, 1, 1, body));
    PatentList list;
    KeptPatentList session(list, sessionPath());
    QCOMPARE(session.restore(), 1);
    QCOMPARE(list.at(0).detailUrl, want.detailUrl);
    QCOMPARE(list.at(0).priorityDate, want.priorityDate);
    QCOMPARE(list.at(0).status, want.status);
    // The old layout has no family field, so familyId stays empty.
    QVERIFY(list.at(0).familyId.isEmpty());
    QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("*.broken-*")}).isEmpty());
}
