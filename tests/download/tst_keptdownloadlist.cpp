#include "base/interfacelanguage.h"
#include "download/downloadlist.h"
#include "download/keptdownloadlist.h"
#include "download/reservationjournal.h"
#include "download/keptlistfile.h"
#include "download/transferfiles.h"
#include "support/testmain.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The download list kept in the session file: the format, the damage
// cases, restoring, the throttled writes and a program killed mid-run.
class KeptDownloadListTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void roundTripKeepsEveryColumn();
    void listOfTheFirstFormatReadsAsRowsThatWroteNothing();
    void damagedFilesAreSetAside_data();
    void damagedFilesAreSetAside();
    void downloadingRowsComeBackWaiting();
    void waitingRowsLoseWhatAStartAfterTheLastSaveLeft();
    void onlyReservationsOfKilledRunsAreCleared();
    void partFilesAreMatchedByTheirOwnNameOnly();
    void longListIsCopiedInSlicesAndWrittenWhole();
    void changesAreWrittenOnceAfterTheDelay();
    void unwritableFolderSaysTheListIsNotKept();
    void killedProgramGetsItsListBack();
    void listThatIsNoRegularFileIsSetAside();
    void listKeptUnderEnglishReadsBackWhole(); // installs English: last

private:
    QList<DownloadItem> sampleRows() const;
    QString sessionPath() const { return m_dir->filePath(QStringLiteral("downloadlist.session")); }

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

const QByteArray ReservationBytes("\x01\x00", 2);

// A run that makes reservations through its journal and is then killed
// (SIGKILL): what it recorded is all that is left of it.
void reserveInARunThatIsKilled(const std::function<void(ReservationJournal &)> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ReservationJournal journal;
        work(journal);
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

void reserve(ReservationJournal &journal, const QString &path)
{
    journal.reserving(path);
    ReservePlaceholder(path);
}
}

void KeptDownloadListTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QList<DownloadItem> KeptDownloadListTest::sampleRows() const
{
    QList<DownloadItem> rows;
    DownloadItem done;
    done.key = QStringLiteral("http://h/a.pdf|http://h/b.pdf");
    done.name = QStringLiteral("很长的标题-EP1-001");
    done.type = QStringLiteral("pdf");
    done.folder = m_dir->path() + QLatin1Char('/');
    done.referer = QStringLiteral("http://h/doc");
    done.state = DownloadState::Done;
    done.size = QStringLiteral("1000");
    done.received = QStringLiteral("1000");
    done.percent = QStringLiteral("100%");
    done.selected = true;
    done.written = m_dir->filePath(QStringLiteral("很长的标题-EP1-001.pdf"));
    rows << done;
    DownloadItem failed = done;
    failed.key = QStringLiteral("http://h/c.pdf");
    failed.state = DownloadState::Failed;
    failed.size = QStringLiteral("下载失败");
    failed.percent.clear();
    failed.selected = false;
    failed.written.clear();
    rows << failed;
    DownloadItem waiting;
    waiting.key = QStringLiteral("http://h/d");
    waiting.folder = m_dir->path();
    rows << waiting;
    return rows;
}

void KeptDownloadListTest::roundTripKeepsEveryColumn()
{
    const QList<DownloadItem> rows = sampleRows();
    writeBytes(sessionPath(), KeptListFile::encode(rows));
    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    QCOMPARE(session.restore(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const DownloadItem &got = list.at(i);
        const DownloadItem &want = rows.at(i);
        QCOMPARE(got.key, want.key);
        QCOMPARE(got.name, want.name);
        QCOMPARE(got.type, want.type);
        QCOMPARE(got.folder, want.folder);
        QCOMPARE(got.referer, want.referer);
        QCOMPARE(got.state, want.state);
        QCOMPARE(got.size, want.size);
        QCOMPARE(got.received, want.received);
        QCOMPARE(got.percent, want.percent);
        QCOMPARE(got.written, want.written);
        // A selection the user cannot see after a restart is no selection.
        QCOMPARE(got.selected, false);
        QCOMPARE(TargetPath(got), TargetPath(want));
    }
    QCOMPARE(KeptListFile::decode(KeptListFile::encode({})).status, KeptListFile::ReadStatus::Ok);
}

// Lists kept before rows recorded their files: every row wrote nothing (no
// command may delete what is at its target), and the selection they kept
// is dropped.
void KeptDownloadListTest::listOfTheFirstFormatReadsAsRowsThatWroteNothing()
{
    QByteArray body;
    for (const DownloadItem &row : sampleRows()) {
        for (const QString *text :
             {&row.key, &row.name, &row.type, &row.folder, &row.referer, &row.size, &row.received, &row.percent})
            KeptFile::putText(body, *text);
        body.append(char(int(row.state))).append(char(row.selected ? 1 : 0));
    }
    const KeptListFile::ReadResult read = KeptListFile::decode(KeptFile::frame(0x50444C53, 1, 3, body));
    QCOMPARE(read.status, KeptListFile::ReadStatus::Ok);
    QCOMPARE(read.version, 1u);
    QCOMPARE(read.rows.size(), 3);
    QCOMPARE(read.rows.at(0).name, sampleRows().at(0).name);
    QCOMPARE(read.rows.at(0).state, DownloadState::Done);
    for (const DownloadItem &row : read.rows)
        QVERIFY(row.written.isEmpty() && !row.selected);
}

void KeptDownloadListTest::damagedFilesAreSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("newer");
    const QByteArray good = KeptListFile::encode(sampleRows());
    QTest::newRow("cut in the middle") << good.left(good.size() / 2) << false;
    QTest::newRow("cut in the header") << good.left(6) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("binary noise") << QByteArray(500, '\xA7') << false;
    QByteArray flipped = good;
    flipped[flipped.size() - 3] = char(flipped.at(flipped.size() - 3) ^ 0x20);
    QTest::newRow("one byte changed") << flipped << false;
    QTest::newRow("a row too many at the end") << good + QByteArray(8, '\0') << false;
    QByteArray newer = good;
    QDataStream(&newer, QIODevice::ReadWrite).skipRawData(4);
    {
        QDataStream out(&newer, QIODevice::ReadWrite);
        out.skipRawData(4);
        out << quint32(KeptListFile::FormatVersion + 1);
    }
    QTest::newRow("from a newer program") << newer << true;
}

// Nothing is restored, nothing crashes, the file is renamed aside with its
// bytes as they were, and the status bar says why the list is empty.
void KeptDownloadListTest::damagedFilesAreSetAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, newer);
    writeBytes(sessionPath(), bytes);
    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    QSignalSpy messages(&session, &KeptDownloadList::statusMessage);
    QCOMPARE(session.restore(), 0);
    QCOMPARE(list.count(), 0);
    QVERIFY(!QFile::exists(sessionPath()));
    const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("downloadlist.session.broken-*")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readBytes(m_dir->filePath(aside.first())), bytes);
    QCOMPARE(messages.size(), 1);
    const QString expected = (newer ? KeptDownloadList::NewerText : KeptDownloadList::DamagedText).arg(aside.first());
    QCOMPARE(messages.first().first().toString(), expected);

    // The next save writes a new file and leaves the one set aside alone.
    list.append(sampleRows().first());
    QVERIFY(session.saveNow());
    QCOMPARE(readBytes(m_dir->filePath(aside.first())), bytes);
    QCOMPARE(KeptListFile::decode(readBytes(sessionPath())).rows.size(), 1);
}

void KeptDownloadListTest::downloadingRowsComeBackWaiting()
{
    QList<DownloadItem> rows = sampleRows();
    for (DownloadItem &row : rows) {
        row.state = DownloadState::Downloading;
        row.size = QStringLiteral("1000");
        row.received = QStringLiteral("20");
        row.percent = QStringLiteral("2%");
    }
    rows[1].name = QStringLiteral("kept");
    rows[2].name = QStringLiteral("part");
    rows[2].type = QStringLiteral("pdf");
    writeBytes(sessionPath(), KeptListFile::encode(rows));
    // Two bytes that no run's journal names are not known to be a
    // reservation: a file is never judged by its bytes alone.
    const QString unnamed = TargetPath(rows[0]);
    writeBytes(unnamed, ReservationBytes);
    writeBytes(TargetPath(rows[1]), "a file that is not a reservation");
    writeBytes(TargetPath(rows[2]) + QStringLiteral(".a1B2c3.part"), "half a body");

    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    QCOMPARE(session.restore(), 3);
    for (int row = 0; row < 3; ++row) {
        const DownloadItem &item = list.at(row);
        QCOMPARE(item.state, DownloadState::Waiting);
        QVERIFY(item.size.isEmpty() && item.received.isEmpty() && item.percent.isEmpty());
    }
    QCOMPARE(readBytes(unnamed), ReservationBytes);
    QCOMPARE(readBytes(TargetPath(rows[1])), QByteArray("a file that is not a reservation"));
    QVERIFY(!QFile::exists(TargetPath(rows[2]) + QStringLiteral(".a1B2c3.part")));
}

// The list is saved at most every two seconds: a row started after the last
// save and killed with the program comes back waiting, as it was kept, and
// its reservation and part file go as a downloading row's do.
void KeptDownloadListTest::waitingRowsLoseWhatAStartAfterTheLastSaveLeft()
{
    QList<DownloadItem> rows = sampleRows(); // done, failed, waiting
    rows[2].name = QStringLiteral("started");
    rows[2].type = QStringLiteral("pdf");
    writeBytes(sessionPath(), KeptListFile::encode(rows));
    reserveInARunThatIsKilled([&](ReservationJournal &journal) { reserve(journal, TargetPath(rows[2])); });
    QCOMPARE(readBytes(TargetPath(rows[2])), ReservationBytes);
    writeBytes(TargetPath(rows[2]) + QStringLiteral(".Zz9yX8.part"), "half a body");
    writeBytes(TargetPath(rows[0]), "the finished file");

    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    QCOMPARE(session.restore(), 3);
    QCOMPARE(list.at(2).state, DownloadState::Waiting);
    QVERIFY(!QFile::exists(TargetPath(rows[2])));
    QVERIFY(!QFile::exists(TargetPath(rows[2]) + QStringLiteral(".Zz9yX8.part")));
    QCOMPARE(readBytes(TargetPath(rows[0])), QByteArray("the finished file"));
}

// What a killed run reserved and never let go is cleared; what it let go,
// what a body replaced, and what a run still going holds, stay.
void KeptDownloadListTest::onlyReservationsOfKilledRunsAreCleared()
{
    const auto at = [this](const char *name) { return m_dir->filePath(QString::fromLatin1(name)); };
    reserveInARunThatIsKilled([&](ReservationJournal &journal) {
        reserve(journal, at("left.pdf"));
        reserve(journal, at("let-go.pdf"));
        RemovePlaceholder(at("let-go.pdf"));
        journal.released(at("let-go.pdf"));
        reserve(journal, at("finished.pdf"));
    });
    // After the run: the user's own two bytes where a reservation was let go,
    // and a body that took its place where the kill came before the record.
    writeBytes(at("let-go.pdf"), ReservationBytes);
    writeBytes(at("finished.pdf"), "%PDF-1.4 a whole body");
    ReservationJournal running;
    reserve(running, at("running.pdf"));

    writeBytes(sessionPath(), KeptListFile::encode({}));
    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    session.restore();
    QVERIFY(!QFile::exists(at("left.pdf")));
    QCOMPARE(readBytes(at("let-go.pdf")), ReservationBytes);
    QCOMPARE(readBytes(at("finished.pdf")), QByteArray("%PDF-1.4 a whole body"));
    QCOMPARE(readBytes(at("running.pdf")), ReservationBytes);
    // The killed run's journal is gone with its reservations; the running
    // one's stays.
    QCOMPARE(QDir(ReservationJournal::defaultFolder()).entryList(QDir::Files).size(), 1);
}

// The rename counter's brackets are part of the name: "a[001].pdf" owns
// "a[001].pdf.XXXXXX.part" and not "a0.pdf....part" or "a1.pdf....part".
void KeptDownloadListTest::partFilesAreMatchedByTheirOwnNameOnly()
{
    QList<DownloadItem> rows = sampleRows(); // done, failed, waiting
    rows[2].name = QStringLiteral("a[001]");
    rows[2].type = QStringLiteral("pdf");
    writeBytes(sessionPath(), KeptListFile::encode(rows));
    const QString folder = QFileInfo(TargetPath(rows[2])).absolutePath() + QLatin1Char('/');
    const QString own = TargetPath(rows[2]) + QStringLiteral(".Qw3rTy.part");
    const QStringList others{
        folder + QStringLiteral("a0.pdf.Qw3rTy.part"), folder + QStringLiteral("a1.pdf.Qw3rTy.part"),
        folder + QStringLiteral("a[001].pdf.Qw3rTy.part.txt"), folder + QStringLiteral("a[001].pdfXQw3rTy.part")};
    writeBytes(own, "half a body");
    for (const QString &other : others)
        writeBytes(other, "another row's half");

    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    QCOMPARE(session.restore(), 3);
    QVERIFY(!QFile::exists(own));
    for (const QString &other : others)
        QVERIFY2(QFile::exists(other), qPrintable(other));
}

// A list too long to copy in one turn of the event loop is copied a slice
// per turn; rows that go or change meanwhile reach the file all the same.
void KeptDownloadListTest::longListIsCopiedInSlicesAndWrittenWhole()
{
    DownloadList list;
    for (int i = 0; i < 120000; ++i) {
        DownloadItem row;
        row.key = QStringLiteral("http://h/%1.pdf").arg(i);
        row.name = QString::number(i);
        row.type = QStringLiteral("pdf");
        row.folder = m_dir->path();
        list.append(row);
    }
    KeptDownloadList session(list, sessionPath());
    session.setSaveDelayMs(10);
    session.watch();
    QSignalSpy saved(&session, &KeptDownloadList::saved);
    list.setState(5, DownloadState::Done);
    // While the first copy is under way: a row goes, another changes.
    QTimer::singleShot(0, &list, [&list] {
        list.removeRow(0);
        list.setPercent(99998, QStringLiteral("50%"));
    });
    const auto fileHoldsTheList = [&] {
        const KeptListFile::ReadResult read = KeptListFile::decode(readBytes(sessionPath()));
        if (read.status != KeptListFile::ReadStatus::Ok || read.rows.size() != list.count())
            return false;
        for (int row : {0, 4, 99998, list.count() - 1}) {
            const DownloadItem &kept = read.rows.at(row);
            const DownloadItem &now = list.at(row);
            if (kept.key != now.key || kept.state != now.state || kept.percent != now.percent)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!saved.isEmpty() && fileHoldsTheList(), 20000);
    QCOMPARE(list.at(4).state, DownloadState::Done);
}

void KeptDownloadListTest::changesAreWrittenOnceAfterTheDelay()
{
    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    session.setSaveDelayMs(50);
    session.watch();
    QSignalSpy saved(&session, &KeptDownloadList::saved);
    for (const DownloadItem &row : sampleRows())
        list.append(row);
    list.setState(2, DownloadState::Downloading);
    QVERIFY(saved.wait(5000));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().first().toBool(), true);
    const KeptListFile::ReadResult read = KeptListFile::decode(readBytes(sessionPath()));
    QCOMPARE(read.status, KeptListFile::ReadStatus::Ok);
    QCOMPARE(read.rows.size(), 3);
    QCOMPARE(read.rows.at(2).state, DownloadState::Downloading);
    QVERIFY(!saved.wait(200)); // nothing changed since
}

void KeptDownloadListTest::unwritableFolderSaysTheListIsNotKept()
{
    // A file stands where the data folder should be: nothing can be written
    // there, whatever the rights of the user.
    const QString folder = m_dir->filePath(QStringLiteral("not-a-folder"));
    writeBytes(folder, "x");
    DownloadList list;
    list.append(sampleRows().first());
    KeptDownloadList session(list, folder + QStringLiteral("/downloadlist.session"));
    QSignalSpy messages(&session, &KeptDownloadList::statusMessage);
    QVERIFY(!session.saveNow());
    QVERIFY(!session.keeping());
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().first().toString().startsWith(QStringLiteral("下载列表无法保存：")));
    QCOMPARE(list.count(), 1); // the list itself is untouched
}

// The program is killed without warning once its list is kept, started
// again, and ended by SIGTERM, which keeps the list it restored.
void KeptDownloadListTest::killedProgramGetsItsListBack()
{
    const QString program = qEnvironmentVariable("PATENTDL_BIN_DIR") + QStringLiteral("/patentdl");
    if (!QFile::exists(program))
        QSKIP("patentdl is not built");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString listFile = home.filePath(QStringLiteral("list.txt"));
    QByteArray lines;
    for (int i = 1; i <= 50; ++i)
        lines += "http://127.0.0.1:9/doc" + QByteArray::number(i) + ".pdf\r\n";
    writeBytes(listFile, lines);
    const QString oneMore = home.filePath(QStringLiteral("one-more.txt"));
    writeBytes(oneMore, "http://127.0.0.1:9/doc51.pdf\r\n");

    const auto sessionFile = [&] {
        QDirIterator found(home.filePath(QStringLiteral("data")), {QStringLiteral("downloadlist.session")}, QDir::Files,
                           QDirIterator::Subdirectories);
        return found.hasNext() ? found.next() : QString();
    };
    const auto keptRows = [&] {
        const QString path = sessionFile();
        return path.isEmpty() ? QList<DownloadItem>() : KeptListFile::decode(readBytes(path)).rows;
    };

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {QStringLiteral("--download-list"), listFile});
    QVERIFY(first.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(keptRows().size(), 50, 20000); // a save has happened
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(10000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {QStringLiteral("--download-list"), oneMore});
    QVERIFY(second.waitForStarted());
    // The restored rows come first, the imported one after them.
    QTRY_COMPARE_WITH_TIMEOUT(keptRows().size(), 51, 20000);
    ::kill(pid_t(second.processId()), SIGTERM);
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 143);
    const QList<DownloadItem> rows = keptRows();
    QCOMPARE(rows.size(), 51);
    QCOMPARE(rows.first().key, QStringLiteral("http://127.0.0.1:9/doc1.pdf"));
    QCOMPARE(rows.at(49).key, QStringLiteral("http://127.0.0.1:9/doc50.pdf"));
    QCOMPARE(rows.last().key, QStringLiteral("http://127.0.0.1:9/doc51.pdf"));
}

// A FIFO where the list belongs would hold the window at start for ever.
void KeptDownloadListTest::listThatIsNoRegularFileIsSetAside()
{
    QVERIFY(::mkfifo(QFile::encodeName(sessionPath()).constData(), 0600) == 0);
    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    QSignalSpy messages(&session, &KeptDownloadList::statusMessage);
    QCOMPARE(session.restore(), 0);
    const QStringList aside =
        QDir(m_dir->path()).entryList({QStringLiteral("downloadlist.session.broken-*")}, QDir::System);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(messages.value(0).value(0).toString(), KeptDownloadList::DamagedText.arg(aside.first()));
    list.append(sampleRows().first());
    QVERIFY(session.saveNow());
    QCOMPARE(KeptListFile::decode(readBytes(sessionPath())).rows.size(), 1);
}

// The windows in English show a row's status in English, but the row and
// the kept list hold it as written, so a list kept under one language reads
// back whole under the other.
void KeptDownloadListTest::listKeptUnderEnglishReadsBackWhole()
{
    QCOMPARE(int(InstallInterfaceLanguage(InterfaceLanguage::English)), int(InterfaceLanguage::English));
    const QList<DownloadItem> rows = sampleRows();
    writeBytes(sessionPath(), KeptListFile::encode(rows));
    DownloadList list;
    KeptDownloadList session(list, sessionPath());
    QCOMPARE(session.restore(), rows.size());
    QCOMPARE(list.data(list.index(1, DownloadList::SizeColumn)).toString(), QStringLiteral("Download failed"));
    QCOMPARE(list.at(1).size, QStringLiteral("下载失败"));
    QList<DownloadItem> kept;
    for (int row = 0; row < list.count(); ++row)
        kept << list.at(row);
    const KeptListFile::ReadResult again = KeptListFile::decode(KeptListFile::encode(kept));
    QCOMPARE(again.status, KeptListFile::ReadStatus::Ok);
    QCOMPARE(again.rows.at(1).size, QStringLiteral("下载失败"));
}

PATENTDL_TEST_MAIN(KeptDownloadListTest)
#include "tst_keptdownloadlist.moc"
