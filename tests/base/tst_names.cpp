/*
 * Tests the name and text helpers by their results. SafeFileName and SafeFolderName clean and
 * shorten a name. TabSeparatedLine joins fields into one line. PrefixWithinBytes, LegacyEncode and
 * LegacyDecode work in a chosen legacy code page. ShortenedName fits a name into a byte budget
 * while keeping its number and page. Tests that set a code page through
 * SetLegacyCodePageForTesting rely on cleanup to clear it again.
 */
#include "base/filenames.h"
#include "base/legacytext.h"
#include "base/tablines.h"
#include "support/testmain.h"

class NamesTest : public QObject
{
    Q_OBJECT
private slots:
    // Clears any code page a test below set, so a GBK setting never carries into the next test.
    void cleanup() { SetLegacyCodePageForTesting({}); }

    void safeFileName_data();
    void safeFileName();
    void tabSeparatedLineHoldsItsFields_data();
    void tabSeparatedLineHoldsItsFields();
    void legacyLimitIs400Bytes_data();
    void legacyLimitIs400Bytes();
    void nameWithSuffixesFitsTheFileSystem_data();
    void nameWithSuffixesFitsTheFileSystem();
    void legacyTextRoundTrip();
    void shortenedNameKeepsNumberAndPage_data();
    void shortenedNameKeepsNumberAndPage();
};

void NamesTest::safeFileName_data()
{
    // A file's name and a folder path's component are cleaned alike, but
    // a folder keeps its leading dots (a hidden folder).
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("folder");
    QTest::newRow("forbidden characters removed") << "a:b*c?.pdf"
                                                  << "abc.pdf"
                                                  << "abc.pdf";
    QTest::newRow("all nine forbidden") << "x\\/:*?\"<>|y"
                                        << "xy"
                                        << "xy";
    QTest::newRow("leading and trailing dots") << "..name.."
                                               << "name"
                                               << "..name";
    QTest::newRow("a hidden folder's name") << ".local"
                                            << "local"
                                            << ".local";
    // A name made only of removed characters or of dots cleans to an empty string in both forms.
    QTest::newRow("only question marks") << "????"
                                         << ""
                                         << "";
    QTest::newRow("only dots") << "....."
                               << ""
                               << "";
    QTest::newRow("one dot") << "."
                             << ""
                             << "";
    QTest::newRow("two dots") << ".."
                              << ""
                              << "";
    // The question marks go first, so the dots they separated become leading and trailing. The
    // file keeps a, and the folder keeps ..a.
    QTest::newRow("dots after removal") << ".?.a.?."
                                        << "a"
                                        << "..a";
    QTest::newRow("line breaks removed") << "a\r\nb\nc\rd"
                                         << "abcd"
                                         << "abcd";
    QTest::newRow("NUL removed") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab"
                                 << "ab";
    QTest::newRow("tabs removed, spaces stay") << " a\tb "
                                               << " ab "
                                               << " ab ";
    // Only the control characters go: ESC, DEL and U+0085 vanish, while the printable [31m of the
    // colour sequence stays.
    QTest::newRow("ESC, DEL and C1 controls removed") << QStringLiteral("a\x1b[31mb\x7f\u0085c") << "a[31mbc"
                                                      << "a[31mbc";
    // U+202E would make the text after it display reversed. Removing it leaves the real ending
    // .pdf visible as written.
    QTest::newRow("right-to-left override: x\u202Egnp.exe.pdf is no .png")
        << QStringLiteral("x\u202Egnp.exe.pdf") << "xgnp.exe.pdf"
        << "xgnp.exe.pdf";
    QTest::newRow("every bidirectional control removed, Arabic and Hebrew letters stay")
        << QStringLiteral("a\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069b\u05D0\u0627")
        << QStringLiteral("ab\u05D0\u0627") << QStringLiteral("ab\u05D0\u0627");
    QTest::newRow("inner dots stay") << "a..b.pdf"
                                     << "a..b.pdf"
                                     << "a..b.pdf";
    QTest::newRow("Chinese title") << "一种:专利*方法"
                                   << "一种专利方法"
                                   << "一种专利方法";
    // The leading dot counts against the budget. The folder keeps the dot and NameByteBudget - 1
    // letters; the file drops the dot and keeps NameByteBudget letters.
    QTest::newRow("a long hidden name keeps its dot and its budget")
        << "." + QString(300, QLatin1Char('a')) << QString(NameByteBudget, QLatin1Char('a'))
        << "." + QString(NameByteBudget - 1, QLatin1Char('a'));
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void NamesTest::safeFileName()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QString, folder);
    QCOMPARE(SafeFileName(input), expected);
    QCOMPARE(SafeFolderName(input), folder);
    // Cleaning a cleaned name changes nothing.
    QCOMPARE(SafeFolderName(folder), folder);
}

void NamesTest::tabSeparatedLineHoldsItsFields_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{"3", "name", "pdf"} << "3\tname\tpdf";
    QTest::newRow("empty last field") << QStringList{"skip", "/x/a.pdf", ""} << "skip\t/x/a.pdf\t";
    // Each tab, CR LF pair, ESC or NUL inside a field becomes one space, so no field can add a
    // column or break the line.
    QTest::newRow("tab, CR LF and ESC inside a field")
        << QStringList{"a\tb", "c\r\nd", "e\x1b[2Jf"} << "a b\tc d\te [2Jf";
    QTest::newRow("NUL inside a field") << QStringList{QString::fromLatin1("p\0f", 3), "x"} << "p f\tx";
}

void NamesTest::tabSeparatedLineHoldsItsFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    QCOMPARE(TabSeparatedLine(fields), line);
    // Splitting on tabs gives back exactly one part per field, the empty last field included.
    QCOMPARE(line.split(QLatin1Char('\t')).size(), fields.size());
}

void NamesTest::legacyLimitIs400Bytes_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("kept");
    // GBK takes two bytes for each Chinese character, so 400 bytes hold 200 of the 250.
    QTest::newRow("GBK: 250 Chinese characters keep 200") << QByteArray("GBK") << QString(250, QChar(0x4E2D)) << 200;
    QTest::newRow("GBK: 500 ASCII keep 400") << QByteArray("GBK") << QString(500, QLatin1Char('a')) << 400;
    // One ASCII byte first leaves 399 bytes, room for 199 Chinese characters (398 bytes), since a
    // 200th would need 401. That gives 1 + 199 = 200 characters kept.
    QTest::newRow("GBK: never half a character")
        << QByteArray("GBK") << QString(QLatin1Char('a')) + QString(250, QChar(0x4E2D)) << 200;
    // 400 / 3 rounds down to 133 characters, which take 399 bytes.
    QTest::newRow("UTF-8: three bytes a character") << QByteArray("UTF-8") << QString(250, QChar(0x4E2D)) << 133;
}

void NamesTest::legacyLimitIs400Bytes()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, input);
    QFETCH(int, kept);
    const QString cut = PrefixWithinBytes(input, 400, codePage);
    QCOMPARE(cut.size(), kept);
    QVERIFY(input.startsWith(cut));
}

void NamesTest::nameWithSuffixesFitsTheFileSystem_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("300 ASCII") << QString(300, QLatin1Char('x'));
    QTest::newRow("250 Chinese") << QString(250, QChar(0x4E2D));
    // Each emoji is a surrogate pair, so a cut counted in UTF-16 units could split one.
    QTest::newRow("emoji (four bytes, two UTF-16 units)")
        << QString(100, QLatin1Char('a')) + QString::fromUtf8("😀").repeated(60);
}

void NamesTest::nameWithSuffixesFitsTheFileSystem()
{
    QFETCH(QString, input);
    SetLegacyCodePageForTesting("GBK");
    const QString name = SafeFileName(input);
    // A suffix of 18 bytes such as -1000[0001].xhtmlx, appended to the cleaned name, must still
    // keep the whole within FileSystemNameLimit UTF-8 bytes.
    const QString longest = name + QStringLiteral("-1000[0001].xhtmlx");
    QVERIFY2(longest.toUtf8().size() <= FileSystemNameLimit, qPrintable(QString::number(longest.toUtf8().size())));
    // Cut before the name's last 40 bytes, never inside a character.
    QVERIFY(input.startsWith(name.left(10)) && input.endsWith(name.right(10)));
    // Up to 4 bytes below the room left after NameSuffixReserve may stay unused. That is the size
    // of the widest UTF-8 character, which the cut cannot split.
    QVERIFY(name.toUtf8().size() > FileSystemNameLimit - NameSuffixReserve - 4); // cut no shorter than needed
    // A trailing high surrogate would mean an emoji split in half.
    QVERIFY(!name.isEmpty() && !name.back().isHighSurrogate());
}

void NamesTest::legacyTextRoundTrip()
{
    SetLegacyCodePageForTesting("GBK");
    const QString text = QStringLiteral("专利 D:\\下载\\");
    const QByteArray bytes = LegacyEncode(text);
    QCOMPARE(bytes.size(), 4 + 1 + 3 + 4 + 1);
    QCOMPARE(LegacyDecode(bytes), text);
    SetLegacyCodePageForTesting("UTF-8");
    QCOMPARE(LegacyEncode(text), text.toUtf8());
}

void NamesTest::shortenedNameKeepsNumberAndPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortened");
    const QString a(300, QLatin1Char('a'));
    // The expected rows assume a budget of 229 bytes: 215 letters plus the 14 bytes of
    // -EP1539777-001 make 229.
    QTest::newRow("a page of a long title keeps -EP1539777-001?")
        << a + "-EP1539777-001" << QString(229 - 14, QLatin1Char('a')) + "-EP1539777-001";
    QTest::newRow("a patent keeps its number with its kind?")
        << a + "-EP1539777A1" << QString(229 - 12, QLatin1Char('a')) + "-EP1539777A1";
    // The number takes 10 bytes, leaving 219 for the title, so the cut falls just after the space
    // at byte 219. That space is dropped so no space stands before -EP1539777.
    QTest::newRow("a cut after a space leaves none before the number?") << QString(218, QLatin1Char('a')) + " "
            + QString(100, QLatin1Char('b')) + "-EP1539777" << QString(218, QLatin1Char('a')) + "-EP1539777";
    // 70 characters of three bytes each make 210, and the 17 bytes of -WO2010050748-012 bring it
    // to 227; a 71st character would reach 230.
    QTest::newRow("a Chinese title is cut between characters?")
        << QString(100, QChar(0x4E2D)) + "-WO2010050748-012" << QString(70, QChar(0x4E2D)) + "-WO2010050748-012";
    // With no number to keep, the last 40 bytes stay and the front is cut: 189 + 40 = 229.
    QTest::newRow("a name of another shape keeps its last 40 bytes?") << QString(250, QLatin1Char('h'))
            + QString(40, QLatin1Char('T')) << QString(189, QLatin1Char('h')) + QString(40, QLatin1Char('T'));
    QTest::newRow("a name that fits stays as it is?") << "Short title -EP1-001"
                                                      << "Short title -EP1-001";
}

void NamesTest::shortenedNameKeepsNumberAndPage()
{
    QFETCH(QString, name);
    QFETCH(QString, shortened);
    QCOMPARE(ShortenedName(name, NameByteBudget), shortened);
    // Cleaning keeps the same parts and changes nothing the second time.
    QCOMPARE(SafeFileName(name), shortened);
    QCOMPARE(SafeFileName(shortened), shortened);
}

PATENTDL_TEST_MAIN(NamesTest)
#include "tst_names.moc"
