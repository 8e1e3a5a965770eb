#include "download/downloadlist.h"
#include "download/finishedjournal.h"
#include "download/keptdownloadlist.h"
#include "download/keptlistfile.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

// Rows that finish after the kept list's last write: journaled as they
// finish, back done after a kill, forgotten once the list holds them; a
// damaged journal costs its damaged records only.
class FinishedJournalTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rowsFinishedAfterTheLastWriteComeBackDone();
    void damagedJournalCostsItsDamagedRecordsOnly_data();
    void damagedJournalCostsItsDamagedRecordsOnly();
    void journalThatIsNoRegularFileIsSetAside();
    void writtenListEmptiesTheJournal();
    void rowsFinishedWhileTheListIsWrittenStayJournaled();

private:
    QString sessionPath() const { return m_dir->filePath(QStringLiteral("downloadlist.session")); }
    QString journalPath() const { return sessionPath() + QStringLiteral(".journal"); }
    // Rows a, b and c, kept while downloading.
    QList<DownloadItem> keptRows() const;
    QStringList setAside() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What an engine does when a body is complete: the file in place under its
// final name, then the row done.
void finish(DownloadList &list, int row, const QByteArray &body)
{
    writeBytes(TargetPath(list.at(row)), body);
    list.modify(row, [&](DownloadItem &item) {
        item.state = DownloadState::Done;
        item.size = QString::number(body.size());
        item.received = item.size;
        item.percent = RowText::Complete;
    });
}

QString states(const DownloadList &list)
{
    QString text;
    for (int row = 0; row < list.count(); ++row)
        text += QString::number(int(list.at(row).state));
    return text;
}
}

void FinishedJournalTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QList<DownloadItem> FinishedJournalTest::keptRows() const
{
    QList<DownloadItem> rows;
    for (const char *name : {"a", "b", "c"}) {
        DownloadItem row;
        row.key = QStringLiteral("http://127.0.0.1/%1.pdf").arg(QLatin1String(name));
        row.name = QLatin1String(name);
        row.type = QStringLiteral("pdf");
        row.folder = m_dir->path();
        row.state = DownloadState::Downloading;
        rows << row;
    }
    return rows;
}

QStringList FinishedJournalTest::setAside() const
{
    return QDir(m_dir->path())
        .entryList({QStringLiteral("downloadlist.session.journal.broken-*")}, QDir::System | QDir::Files);
}

// The program is killed after rows finished and before the list's next
// write: the session is dropped without a save, as a kill leaves it.
void FinishedJournalTest::rowsFinishedAfterTheLastWriteComeBackDone()
{
    {
        DownloadList list;
        list.appendRows(keptRows());
        KeptDownloadList session(list, sessionPath());
        QVERIFY(session.saveNow());
        session.watch();
        finish(list, 0, "page a");
        finish(list, 1, "page b");
        finish(list, 2, "page c");
        list.setState(2, DownloadState::Waiting); // fetched again: not done any more
        QFile::remove(TargetPath(list.at(1)));    // its file is gone since
    }
    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    QSignalSpy messages(&session, &KeptDownloadList::statusMessage);
    QCOMPARE(session.restore(), 3);
    QCOMPARE(states(list), QStringLiteral("311"));
    QCOMPARE(list.at(0).size, QStringLiteral("6"));
    QCOMPARE(list.at(0).percent, RowText::Complete);
    QCOMPARE(readBytes(TargetPath(list.at(0))), QByteArray("page a")); // never taken for a reservation
    QVERIFY(list.at(1).size.isEmpty());
    QVERIFY(messages.isEmpty());

    // Until the list is written, the restored row stays journaled: a second
    // kill still finds it done.
    session.watch();
    QCOMPARE(FinishedJournal::read(journalPath()).rows.size(), 1);
    QVERIFY(session.saveNow());
    QCOMPARE(FinishedJournal::read(journalPath()).rows.size(), 0);
    QCOMPARE(KeptListFile::decode(readBytes(sessionPath())).rows.at(0).state, DownloadState::Done);
}

void FinishedJournalTest::damagedJournalCostsItsDamagedRecordsOnly_data()
{
    QTest::addColumn<QString>("records");   // per record the row (a, b, c, z: not listed) and '+' done, '-' not
    QTest::addColumn<int>("cut");           // bytes cut off the end
    QTest::addColumn<int>("flip");          // record whose last byte is altered, or -1
    QTest::addColumn<QByteArray>("header"); // replaces the journal's first 8 bytes when given
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("message");

    const QString damaged = KeptDownloadList::JournalDamagedText;
    QTest::newRow("whole") << "a+ b+ c+" << 0 << -1 << QByteArray() << "333" << QString();
    QTest::newRow("last record cut by the kill") << "a+ b+ c+" << 5 << -1 << QByteArray() << "331" << damaged;
    QTest::newRow("only the length of the last") << "a+ b+ c+" << -2 << -1 << QByteArray() << "331" << damaged;
    QTest::newRow("a record damaged in the middle") << "a+ b+ c+" << 0 << 1 << QByteArray() << "313" << damaged;
    QTest::newRow("row not in the list") << "z+ a+" << 0 << -1 << QByteArray() << "311" << QString();
    QTest::newRow("row twice") << "a+ a+" << 0 << -1 << QByteArray() << "311" << QString();
    QTest::newRow("done, then fetched again") << "a+ a-" << 0 << -1 << QByteArray() << "111" << QString();
    QTest::newRow("not a journal") << "a+" << 0 << -1 << QByteArray("PDLS\0\0\0\1", 8) << "111" << damaged;
    QTest::newRow("from a newer version")
        << "a+" << 0 << -1 << QByteArray("PDJL\0\0\0\2", 8) << "111" << KeptDownloadList::JournalNewerText;
    QTest::newRow("empty") << "" << 8 << -1 << QByteArray() << "111" << damaged;
}

void FinishedJournalTest::damagedJournalCostsItsDamagedRecordsOnly()
{
    QFETCH(QString, records);
    QFETCH(int, cut);
    QFETCH(int, flip);
    QFETCH(QByteArray, header);
    QFETCH(QString, states);
    QFETCH(QString, message);

    QList<DownloadItem> rows = keptRows();
    writeBytes(sessionPath(), KeptListFile::encode(rows));
    FinishedJournal journal(journalPath());
    QVERIFY(journal.start());
    QList<qint64> ends;
    for (const QString &record : records.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        DownloadItem row = rows.at(0);
        row.key = QStringLiteral("http://127.0.0.1/%1.pdf").arg(record.at(0));
        row.name = record.at(0);
        row.state = record.at(1) == QLatin1Char('+') ? DownloadState::Done : DownloadState::Waiting;
        row.size = QStringLiteral("4");
        writeBytes(TargetPath(row), "page");
        QVERIFY(journal.append(row));
        ends << QFileInfo(journalPath()).size();
    }
    QByteArray bytes = readBytes(journalPath());
    if (cut == -2)
        bytes = bytes.left(ends.at(ends.size() - 2) + 2);
    else
        bytes.chop(cut);
    if (flip >= 0)
        bytes[ends.at(flip) - 1] = char(bytes[ends.at(flip) - 1] ^ 0x5a);
    if (!header.isEmpty())
        bytes.replace(0, header.size(), header);
    writeBytes(journalPath(), bytes);

    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    QSignalSpy messages(&session, &KeptDownloadList::statusMessage);
    QCOMPARE(session.restore(), 3); // the list itself, whole
    QCOMPARE(::states(list), states);
    const QStringList aside = setAside();
    if (message.isEmpty()) {
        QVERIFY(messages.isEmpty());
        QVERIFY(aside.isEmpty());
    } else {
        QCOMPARE(aside.size(), 1);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), message.arg(aside.first()));
        QCOMPARE(readBytes(m_dir->filePath(aside.first())), bytes); // kept as it was
    }
    // The next journal is a new, whole one.
    session.watch();
    QCOMPARE(FinishedJournal::read(journalPath()).status, FinishedJournal::ReadStatus::Ok);
}

// A FIFO where the journal belongs would block a reader, and a link would
// send the writes elsewhere: both are set aside and a journal of our own
// takes their place.
void FinishedJournalTest::journalThatIsNoRegularFileIsSetAside()
{
    writeBytes(sessionPath(), KeptListFile::encode(keptRows()));
    QVERIFY(::mkfifo(QFile::encodeName(journalPath()).constData(), 0600) == 0);
    DownloadList list;
    {
        KeptDownloadList session(list, sessionPath());
        QSignalSpy messages(&session, &KeptDownloadList::statusMessage);
        QCOMPARE(session.restore(), 3);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), KeptDownloadList::JournalNotRegularText.arg(setAside().value(0)));
        session.watch();
        finish(list, 0, "page a");
        QCOMPARE(FinishedJournal::read(journalPath()).rows.size(), 1);
    }

    // A link put there while the program runs is replaced, never written through.
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    writeBytes(elsewhere, "not ours");
    QFile::remove(journalPath());
    QVERIFY(QFile::link(elsewhere, journalPath()));
    FinishedJournal journal(journalPath());
    QVERIFY(journal.start());
    QVERIFY(journal.append(list.at(0)));
    QCOMPARE(readBytes(elsewhere), QByteArray("not ours"));
    QVERIFY(!QFileInfo(journalPath()).isSymLink());
}

void FinishedJournalTest::writtenListEmptiesTheJournal()
{
    DownloadList list;
    list.appendRows(keptRows());
    KeptDownloadList session(list, sessionPath());
    session.setSaveDelayMs(10);
    session.watch();
    QSignalSpy saved(&session, &KeptDownloadList::saved);
    finish(list, 0, "page a");
    list.setSelected(0, true); // ticking a finished row journals nothing
    QCOMPARE(FinishedJournal::read(journalPath()).rows.size(), 1);
    QVERIFY(saved.wait(5000));
    QCOMPARE(FinishedJournal::read(journalPath()).rows.size(), 0);
    QCOMPARE(QFileInfo(journalPath()).size(), 8); // the header alone
}

// A long list is copied over several turns of the event loop while rows
// go on finishing, one a turn. Whenever a write has landed, every row that
// is done in the list and not in the file is still in the journal.
void FinishedJournalTest::rowsFinishedWhileTheListIsWrittenStayJournaled()
{
    DownloadList list;
    QList<DownloadItem> rows;
    for (int i = 0; i < 60000; ++i) {
        DownloadItem row = keptRows().at(0);
        row.key = QStringLiteral("http://127.0.0.1/%1.pdf").arg(i);
        row.name = QString::number(i);
        rows << row;
    }
    list.appendRows(rows);
    KeptDownloadList session(list, sessionPath());
    session.setSaveDelayMs(5);
    session.watch();
    int next = 0;
    QTimer finisher;
    connect(&finisher, &QTimer::timeout, &list, [&] { finish(list, next++, "page"); });
    int writes = 0;
    int missing = -1;
    connect(&session, &KeptDownloadList::saved, this, [&](bool ok) {
        QVERIFY(ok);
        ++writes;
        const QList<DownloadItem> kept = KeptListFile::decode(readBytes(sessionPath())).rows;
        QSet<QString> journaled;
        for (const DownloadItem &row : FinishedJournal::read(journalPath()).rows)
            journaled.insert(row.key);
        for (int row = 0; row < next && missing < 0; ++row) {
            if (kept.at(row).state != DownloadState::Done && !journaled.contains(list.at(row).key))
                missing = row;
        }
    });
    finisher.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(writes >= 4, 60000);
    finisher.stop();
    QCOMPARE(missing, -1);
    QVERIFY(next > 0);
    QVERIFY(session.saveNow());
    QCOMPARE(FinishedJournal::read(journalPath()).rows.size(), 0);
}

PATENTDL_TEST_MAIN(FinishedJournalTest)
#include "tst_finishedjournal.moc"
