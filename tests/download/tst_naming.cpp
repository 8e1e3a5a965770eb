/*
 * Tests the naming rules: CounterSuffix formats a counter, 重命名保存路径 chooses the save path for a
 * name under a DuplicatePolicy, and 确定是需要下载 decides whether a list row still needs downloading or
 * is finished as skipped. init gives every test function and every data row a fresh temporary
 * folder, so files touched for one row never meet the next.
 */
#include "download/downloadlist.h"
#include "download/naming.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Writes the given content, one byte by default; QVERIFY here returns from this helper only, not
// from the calling test.
void touch(const QString &path, const QByteArray &content = "x")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}

class NamingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void counterSuffix_data();
    void counterSuffix();
    void renameTarget_data();
    void renameTarget();
    void overwriteOrFreeGivesThePlainPath();
    void skipFinishesARowWhoseFileExists();
    void otherPoliciesAlwaysDownload();

private:
    // Held by pointer so init can put a new folder in place before each run; resetting the pointer
    // removes the old folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder; // without the trailing separator
};

void NamingTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The path has no trailing separator, so tests add "/" themselves and also check the variant
    // that ends in one.
    m_folder = m_dir->path();
}

void NamingTest::counterSuffix_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("suffix");
    // Counters are zero-padded to three digits and wider ones are kept whole: 1000 gives "[1000]".
    QTest::newRow("1") << qint64(1) << "[001]";
    QTest::newRow("42") << qint64(42) << "[042]";
    QTest::newRow("999") << qint64(999) << "[999]";
    QTest::newRow("1000") << qint64(1000) << "[1000]";
    QTest::newRow("0") << qint64(0) << "[000]";
    // For negative counters, the minus comes first and the digits are padded after it: -5 gives
    // "[-005]", while -1234 is left as it is.
    QTest::newRow("-5") << qint64(-5) << "[-005]";
    QTest::newRow("-1234") << qint64(-1234) << "[-1234]";
}

void NamingTest::counterSuffix()
{
    QFETCH(qint64, n);
    QFETCH(QString, suffix);
    QCOMPARE(CounterSuffix(n), suffix);
}

void NamingTest::renameTarget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("fileName");

    // Each row gives the plain name, the type, the files already in the folder, the expected new
    // name and the file name that goes with it.
    QTest::newRow("report present: [001]") << "report"
                                           << "pdf" << QStringList{"report.pdf"} << "report[001]"
                                           << "report[001].pdf";
    QTest::newRow("report and [001] present: [002]")
        << "report"
        << "pdf" << QStringList{"report.pdf", "report[001].pdf"} << "report[002]"
        << "report[002].pdf";
    // A name that already ends in a counter is renumbered from that counter: "a[7]" first tries
    // "a[007]", then "a[008]".
    QTest::newRow("a[7] counts on from 7") << "a[7]"
                                           << "pdf" << QStringList{"a[7].pdf"} << "a[007]"
                                           << "a[007].pdf";
    QTest::newRow("a[7] with a[007] taken: a[008]") << "a[7]"
                                                    << "pdf" << QStringList{"a[7].pdf", "a[007].pdf"} << "a[008]"
                                                    << "a[008].pdf";
    // Brackets around text that is not a number become corner brackets, and a counter is added
    // only once that name is taken too.
    QTest::newRow("x[abc]: corner brackets, no counter") << "x[abc]"
                                                         << "pdf" << QStringList{"x[abc].pdf"} << "x『abc』"
                                                         << "x『abc』.pdf";
    QTest::newRow("x[abc] with the corner name taken")
        << "x[abc]"
        << "pdf" << QStringList{"x[abc].pdf", "x『abc』.pdf"} << "x『abc』[001]"
        << "x『abc』[001].pdf";
    // Text after the counter bracket is dropped: "v[2]final" gives "v[002]".
    QTest::newRow("v[2]final: counter wins, tail lost") << "v[2]final"
                                                        << "pdf" << QStringList{"v[2]final.pdf"} << "v[002]"
                                                        << "v[002].pdf";
    QTest::newRow("v[2]final with v[002] taken") << "v[2]final"
                                                 << "pdf" << QStringList{"v[2]final.pdf", "v[002].pdf"} << "v[003]"
                                                 << "v[003].pdf";
    // A counter of 0 first tries the bare name, "doc", before "doc[001]".
    QTest::newRow("[0]: bare name first") << "doc[0]"
                                          << "pdf" << QStringList{"doc[0].pdf"} << "doc"
                                          << "doc.pdf";
    QTest::newRow("[0] with bare name taken: [001]") << "doc[0]"
                                                     << "pdf" << QStringList{"doc[0].pdf", "doc.pdf"} << "doc[001]"
                                                     << "doc[001].pdf";
    // With an empty type, the file name has no extension and no trailing dot.
    QTest::newRow("empty type: no trailing dot") << "notes"
                                                 << "" << QStringList{"notes"} << "notes[001]"
                                                 << "notes[001]";
    // Spaces inside the bracket are ignored and 2.6 rounds to 3, so the first name tried is
    // "p[003]".
    QTest::newRow("counter in spaces, rounded") << "p[ 2.6 ]"
                                                << "pdf" << QStringList{"p[ 2.6 ].pdf"} << "p[003]"
                                                << "p[003].pdf";
    QTest::newRow("negative counter") << "m[-5]"
                                      << "pdf" << QStringList{"m[-5].pdf"} << "m[-005]"
                                      << "m[-005].pdf";
    // Counting goes upward from -1: with "m[-001]" taken, the next name is "m[000]".
    QTest::newRow("from -1 the next is [000]") << "m[-1]"
                                               << "pdf" << QStringList{"m[-1].pdf", "m[-001].pdf"} << "m[000]"
                                               << "m[000].pdf";
    // A ']' before a '[' forms no pair, so both are turned into corner brackets and no counter is
    // added.
    QTest::newRow("brackets the wrong way round") << "a]b["
                                                  << "pdf" << QStringList{"a]b[.pdf"} << "a』b『"
                                                  << "a』b『.pdf";
    // Only the last bracket pair is read as the counter; the pairs before it are turned into
    // corner brackets.
    QTest::newRow("many brackets, last pair counts") << "[x][y][4]"
                                                     << "pdf" << QStringList{"[x][y][4].pdf"} << "『x』『y』[004]"
                                                     << "『x』『y』[004].pdf";
    // Twenty digits are more than a qint64 can hold, so the bracket is treated as text, not as a
    // counter.
    QTest::newRow("huge number is not a counter")
        << "n[12345678901234567890]"
        << "pdf" << QStringList{"n[12345678901234567890].pdf"} << "n『12345678901234567890』"
        << "n『12345678901234567890』.pdf";
}

void NamingTest::renameTarget()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QStringList, existing);
    QFETCH(QString, newName);
    QFETCH(QString, fileName);
    for (const QString &file : existing)
        touch(m_folder + "/" + file);

    // With Rename, the returned path must be free, and it must match the returned name plus the
    // type.
    const SaveTarget target = 重命名保存路径(m_folder, name, type, DuplicatePolicy::Rename);
    QCOMPARE(target.name, newName);
    QCOMPARE(target.path, m_folder + "/" + fileName);
    QVERIFY(!QFile::exists(target.path));
    // The same with the folder already ending in the separator.
    QCOMPARE(重命名保存路径(m_folder + "/", name, type, DuplicatePolicy::Rename).path, target.path);
}

void NamingTest::overwriteOrFreeGivesThePlainPath()
{
    touch(m_folder + "/report.pdf");
    // Overwrite returns the plain path and name even though report.pdf exists.
    const SaveTarget overwrite = 重命名保存路径(m_folder, "report", "pdf", DuplicatePolicy::Overwrite);
    QCOMPARE(overwrite.path, m_folder + "/report.pdf");
    QCOMPARE(overwrite.name, QString("report"));

    // Free paths keep the name as it is, brackets included.
    const SaveTarget free = 重命名保存路径(m_folder, "a[7]", "pdf", DuplicatePolicy::Rename);
    QCOMPARE(free.path, m_folder + "/a[7].pdf");
    QCOMPARE(free.name, QString("a[7]"));

    // A folder in the way is not a file.
    QVERIFY(QDir(m_folder).mkdir("dir.pdf"));
    // A directory named dir.pdf does not make that name taken.
    QCOMPARE(重命名保存路径(m_folder, "dir", "pdf", DuplicatePolicy::Rename).path, m_folder + "/dir.pdf");
}

void NamingTest::skipFinishesARowWhoseFileExists()
{
    // A 1234-byte file, so the skipped row's size and received columns read "1234".
    touch(m_folder + "/EP1234567-001.pdf", QByteArray(1234, 'p'));
    DownloadList list;
    DownloadItem row;
    row.key = "http://x/1";
    row.name = "EP1234567-001";
    row.type = "pdf";
    // The folder ends in a separator here but not in the test below; both forms are accepted.
    row.folder = m_folder + "/";
    list.append(row);
    row.key = "http://x/2";
    row.name = "EP1234567-002";
    list.append(row);

    // Skip with the file present: returns false and finishes the row as Done, with the file's size
    // in both byte columns and the skip text as its percent.
    QVERIFY(!确定是需要下载(list, 0, DuplicatePolicy::Skip));
    QCOMPARE(list.at(0).state, DownloadState::Done);
    QCOMPARE(list.at(0).size, QString("1234"));
    QCOMPARE(list.at(0).received, QString("1234"));
    QCOMPARE(list.at(0).percent, QString("已存在，跳过"));

    // No file for the second row: returns true and leaves the row Waiting with an empty percent.
    QVERIFY(确定是需要下载(list, 1, DuplicatePolicy::Skip));
    QCOMPARE(list.at(1).state, DownloadState::Waiting);
    QCOMPARE(list.at(1).percent, QString());
    // A row index past the end of the list returns false.
    QVERIFY(!确定是需要下载(list, 7, DuplicatePolicy::Skip));
}

void NamingTest::otherPoliciesAlwaysDownload()
{
    touch(m_folder + "/a.pdf");
    DownloadList list;
    DownloadItem row;
    row.key = "k";
    row.name = "a";
    row.type = "pdf";
    row.folder = m_folder;
    list.append(row);
    // Overwrite and Rename return true even though a.pdf exists, and they leave the row Waiting
    // with no size filled in.
    QVERIFY(确定是需要下载(list, 0, DuplicatePolicy::Overwrite));
    QVERIFY(确定是需要下载(list, 0, DuplicatePolicy::Rename));
    QCOMPARE(list.at(0).state, DownloadState::Waiting);
    QCOMPARE(list.at(0).size, QString());
}

PATENTDL_TEST_MAIN(NamingTest)
#include "tst_naming.moc"
