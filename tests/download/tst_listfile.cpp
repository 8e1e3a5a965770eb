/*
 * Checks the list-file layer: how an address yields a default name and type, how list text is
 * split into rows, how a row's own name and type are cut down to a bare file name, how appending
 * skips keys the list already holds, and how reading fails on a path that is not a readable file.
 * Each data-driven slot pairs a _data table with a slot that fetches the columns and compares them
 * with DefaultNameOf, DefaultTypeOf or ParseDownloadListText. Every slot builds its own state, so
 * the order of the slots does not matter.
 */
#include "download/downloadlist.h"
#include "download/listfile.h"
#include "support/testmain.h"

#include <QTemporaryDir>

class ListFileTest : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void parsing();
    void nameAndTypeAddNoPathPart_data();
    void nameAndTypeAddNoPathPart();
    void appendingSkipsKnownKeys();
    void unreadableFile();
};

void ListFileTest::defaults_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    // Name and type come from the last path segment only: the query ?x=1 is dropped, the extension
    // PDF becomes pdf, and the name keeps its case.
    QTest::newRow("pdf") << "http://h/a/Report.PDF?x=1"
                         << "Report"
                         << "pdf";
    // A key may hold several addresses joined by '|'. The defaults come from the first one, so
    // one.txt gives the name one and the type txt.
    QTest::newRow("alternatives: the first counts") << "http://h/one.txt|http://h/two.pdf"
                                                    << "one"
                                                    << "txt";
    // A type must be one to five letters. abcdef has six, so the whole segment stays the name and
    // the type is empty.
    QTest::newRow("extension of six letters is not a type") << "http://h/f.abcdef"
                                                            << "f.abcdef"
                                                            << "";
    QTest::newRow("digits are not a type") << "http://h/f.123"
                                           << "f.123"
                                           << "";
    // Only the last dot splits: f.tar.gz gives the name f.tar and the type gz.
    QTest::newRow("two dots") << "http://h/f.tar.gz"
                              << "f.tar"
                              << "gz";
    // The segment is percent-decoded first, so %3F and %2A become '?' and '*'. The cleaning then
    // drops them, which leaves ab.
    QTest::newRow("percent-encoded, forbidden characters cleaned") << "http://h/a%3Fb%2A.pdf"
                                                                   << "ab"
                                                                   << "pdf";
    // With an empty path the host becomes the name and there is no type.
    QTest::newRow("no path: the host") << "http://example.org/"
                                       << "example.org"
                                       << "";
}

void ListFileTest::defaults()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QCOMPARE(DefaultNameOf(address), name);
    QCOMPARE(DefaultTypeOf(address), type);
}

void ListFileTest::parsing()
{
    // Lines end in CRLF or LF. The comment, the empty line and the whitespace-only line make no
    // row, so these eight lines give five rows. Columns are tab-separated in the order key, name,
    // type, folder, referer.
    const QString text = QStringLiteral("# comment\r\n"
                                        "\r\n"
                                        "http://h/a.pdf\r\n"
                                        "http://h/b|http://h/c\tName B\r\n"
                                        "http://h/d\tD\thtm\t/srv/x/\thttp://h/ref\n"
                                        "   \n"
                                        "http://h/e\tE\t\t\n"
                                        "http://h/f.txt\t  \n");
    // The second argument is the folder used by rows that give none or give it empty, as rows 0
    // and 3 show.
    const QList<DownloadItem> rows = ParseDownloadListText(text, QStringLiteral("/dl/"));
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].key, QStringLiteral("http://h/a.pdf"));
    QCOMPARE(rows[0].name, QStringLiteral("a"));
    QCOMPARE(rows[0].type, QStringLiteral("pdf"));
    QCOMPARE(rows[0].folder, QStringLiteral("/dl/"));
    // The key keeps both alternatives as written. A given name replaces the default, and with no
    // type column the type is empty.
    QCOMPARE(rows[1].key, QStringLiteral("http://h/b|http://h/c"));
    QCOMPARE(rows[1].name, QStringLiteral("Name B"));
    QCOMPARE(rows[1].type, QString());
    QCOMPARE(rows[2].folder, QStringLiteral("/srv/x/"));
    QCOMPARE(rows[2].referer, QStringLiteral("http://h/ref"));
    QCOMPARE(rows[3].type, QString()); // given empty: stays empty
    QCOMPARE(rows[3].folder, QStringLiteral("/dl/"));
    QCOMPARE(rows[4].name, QStringLiteral("f")); // a blank name takes the default
}

// A list file is outside input: what it names is a file in its folder.
void ListFileTest::nameAndTypeAddNoPathPart_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    // The name .. reduces to nothing and falls back to the default x. A type holding separators is
    // not a type and becomes empty.
    QTest::newRow("a type that is a path: empty") << "http://h/x\t..\t/../../ESCAPED"
                                                  << "x"
                                                  << "";
    QTest::newRow("a type of six letters: empty") << "http://h/x\tn\tabcdef"
                                                  << "n"
                                                  << "";
    // The length 17 is passed so the NUL stays inside the string instead of ending it.
    QTest::newRow("a type with NUL: empty") << QString::fromLatin1("http://h/x\tn\tpd\0f", 17) << "n"
                                            << "";
    QTest::newRow("a type of 1 to 5 letters stays as written") << "http://h/x\tn\tHtml"
                                                               << "n"
                                                               << "Html";
    // Separators and dot segments are removed, so only the last plain part, up, survives.
    QTest::newRow("a name with separators and dots") << "http://h/x\t../../up\tpdf"
                                                     << "up"
                                                     << "pdf";
    // ESC and CR are dropped while the printable [2J stays, which gives a[2Jbc.
    QTest::newRow("a name with ESC and a carriage return") << "http://h/x\ta\x1b[2Jb\rc\tpdf"
                                                           << "a[2Jbc"
                                                           << "pdf";
}

void ListFileTest::nameAndTypeAddNoPathPart()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QString, type);
    const QList<DownloadItem> rows = ParseDownloadListText(line, QStringLiteral("/dl/"));
    // A single line with no trailing newline still yields one row.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].name, name);
    QCOMPARE(rows[0].type, type);
}

void ListFileTest::appendingSkipsKnownKeys()
{
    DownloadList list;
    const QList<DownloadItem> rows = ParseDownloadListText(QStringLiteral("http://h/a\nhttp://h/b\nhttp://h/a\n"), {});
    // Returns how many rows were added. The two distinct keys give 2, and the same rows appended
    // again give 0 because every key is already in the list.
    QCOMPARE(AppendDownloadRows(list, rows), 2);
    QCOMPARE(AppendDownloadRows(list, rows), 0);
    QCOMPARE(list.count(), 2);
}

void ListFileTest::unreadableFile()
{
    QTemporaryDir dir;
    QString error;
    // A missing file makes the read return false and fill the error text.
    QVERIFY(!ReadDownloadListFile(dir.filePath(QStringLiteral("missing.txt")), {}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!ReadDownloadListFile(dir.path(), {}, &error)); // a folder
}

PATENTDL_TEST_MAIN(ListFileTest)
#include "tst_listfile.moc"
