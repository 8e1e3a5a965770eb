/*
 * Checks the content sniffers 打开文件判断文件类型 and SniffFileTypeReduced by writing byte patterns into a
 * fresh temporary directory and comparing the short type word each returns, with an empty string
 * for unknown. The helpers in the anonymous namespace only build inputs: raw bytes, padding to a
 * length, a header with bytes placed at offset 512, a web page, a key=value text and a file with
 * "TAG" near its end. init() gives every test function its own QTemporaryDir, and cleanup() clears
 * the legacy code page so a test that sets one does not change the next. Data rows cover each
 * signature, the shortest file at which each is found, size ceilings on the text checks, special
 * files, and how many bytes one sniff may read.
 */
#include "base/legacytext.h"
#include "download/sniff.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {
// Each int keeps only its low eight bits, and zeros are appended like any other value, so {0xC8,
// 0, 0, 0} gives four bytes where a string literal would stop at the first zero.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

// Only ever grows: a start already at or past length comes back unchanged, never cut. padded("MZ",
// 100) is "MZ" followed by 98 'x'.
QByteArray padded(const QByteArray &start, int length, char fill = 'x')
{
    QByteArray out = start;
    if (out.size() < length)
        out.append(QByteArray(length - out.size(), fill));
    return out;
}

// A compound document header with the given bytes from offset 512 on.
QByteArray compound(const QByteArray &at512, int length = 1024)
{
    // Zero-padding the eight header bytes to 512 makes at512 begin exactly at offset 512; the
    // whole is then zero-padded to length. With length 514 and two bytes at 512 the file is
    // exactly 514 bytes, as the short compound rows need.
    QByteArray out = padded(bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}), 512, '\0');
    out.append(at512);
    return padded(out, length, '\0');
}

// The tags are in capitals so the rows show the match ignores case; padding with spaces sets the
// file size the 200 KB rows depend on.
QByteArray webPage(int length)
{
    return padded("<HTML lang=\"en\"><HEAD><TITLE>Error 404</TITLE></HEAD><BODY>Not found</BODY></HTML>\n", length,
                  ' ');
}

// Nine keys, each on its own CRLF line; leaveOut names keys with their '=' so a single key can be
// dropped to show one missing key makes the text unknown.
QByteArray keyValueText(const QStringList &leaveOut = {})
{
    QByteArray text = "[TARGET]\r\n";
    for (const char *key : {"A1=", "A2=", "B1=", "B2=", "C1=", "C2=", "D1=", "D2=", "DOCTYPE="}) {
        if (!leaveOut.contains(QLatin1String(key)))
            text += QByteArray(key) + "value\r\n";
    }
    return text;
}

// "TAG" is placed exactly 128 bytes before the end and replace keeps the length; with length 128
// it lands at offset 0, the case the rows expect to be too short.
QByteArray withTagTail(int length)
{
    QByteArray out(length, 'q');
    out.replace(length - 128, 3, "TAG");
    return out;
}
}

class SniffTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { SetLegacyCodePageForTesting({}); }
    void signatures_data();
    void signatures();
    void legacyCodePageWebPage_data();
    void legacyCodePageWebPage();
    void missingDirectoryAndSpecialFiles();
    void readsNoMoreThanTheLimits_data();
    void readsNoMoreThanTheLimits();
    void reducedSniffer_data();
    void reducedSniffer();

private:
    // Returns an empty path when the file cannot be created; the sniffer is shown elsewhere to
    // answer empty for an empty path.
    QString write(const QString &name, const QByteArray &content);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void SniffTest::init()
{
    // A new directory per test function, so names like "file.bin" can be reused; replacing the
    // pointer destroys the previous QTemporaryDir, which removes its folder.
    m_dir = std::make_unique<QTemporaryDir>();
}

QString SniffTest::write(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return path;
}

void SniffTest::signatures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("word");

    // The numbered rows give one file per recognised type, each padded to 100 bytes so no length
    // limit interferes.
    QTest::newRow("1 pdf") << padded("%PDF-1.4", 100) << "pdf";
    QTest::newRow("2 caj") << padded(bytes({0xC8, 0, 0, 0}), 100) << "caj";
    QTest::newRow("3 CAJ header is kdh") << padded(QByteArray("CAJ\0", 4), 100) << "kdh";
    QTest::newRow("4 kdh") << padded("KDH ", 100) << "kdh";
    QTest::newRow("5 nh") << padded(QByteArray("HN\0\0", 4), 100) << "nh";
    QTest::newRow("6 tif little-endian") << padded(QByteArray("II*\0", 4), 100) << "tif";
    QTest::newRow("7 rtf") << padded("{\\rtf1\\ansi", 100) << "rtf";
    QTest::newRow("8 exe") << padded("MZ", 100) << "exe";
    QTest::newRow("9 rar") << padded("Rar!", 100) << "rar";
    QTest::newRow("10 zip") << padded(bytes({0x50, 0x4B, 3, 4, 0x14, 0, 0, 0, 8}), 100) << "zip";
    QTest::newRow("11 docx") << padded(bytes({0x50, 0x4B, 3, 4, 0x14, 0, 6, 0, 8, 0}), 100) << "docx";
    QTest::newRow("12 swf") << padded("CWS\x06", 100) << "swf";
    QTest::newRow("13 rm") << padded(".RMF", 100) << "rm";
    QTest::newRow("14 wma") << padded(bytes({0x30, 0x26, 0xB2, 0x75, 0x8E}), 100) << "wma";
    QTest::newRow("15 mp3 ID3v2.3") << padded("ID3\x03", 100) << "mp3";
    QTest::newRow("16 png") << padded(bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), 100) << "png";
    QTest::newRow("17 gif89a") << padded("GIF89a", 100) << "gif";
    QTest::newRow("18 jpg Exif") << padded(
        bytes({0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 0x2A}), 100)
                                 << "jpg";
    QTest::newRow("19 jpg JFIF") << padded(bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}), 100) << "jpg";
    QTest::newRow("20 doc") << compound(bytes({0xEC, 0xA5, 0xC1, 0})) << "doc";
    QTest::newRow("20 xls") << compound(bytes({0x09, 0x08, 0x10, 0})) << "xls";
    QTest::newRow("20 ppt") << compound(bytes({0, 0, 0, 0xF0})) << "ppt";
    QTest::newRow("20 other compound") << compound(bytes({1, 2, 3, 4})) << "";

    // Near misses of accepted signatures must stay unknown: another zip version byte, the other
    // TIFF byte order, an uncompressed swf and the older GIF version.
    QTest::newRow("zip of another version is unknown")
        << padded(bytes({0x50, 0x4B, 3, 4, 0x0A, 0, 0, 0, 0}), 100) << "";
    QTest::newRow("big-endian tiff is unknown") << padded(QByteArray("MM\0*", 4), 100) << "";
    QTest::newRow("uncompressed swf is unknown") << padded("FWS\x06", 100) << "";
    QTest::newRow("GIF87a is unknown") << padded("GIF87a", 100) << "";
    // Both signatures are present; the pdf answer shows an earlier check decides before the exe
    // one is tried.
    QTest::newRow("first match wins: %PDF then MZ") << padded("%PDFMZ", 100) << "pdf";

    // Every test needs the bytes it looks at.
    QTest::newRow("the four bytes %PDF") << QByteArray("%PDF") << "pdf";
    // One byte short of "%PDF" gives nothing: a check never matches on a prefix of its signature.
    QTest::newRow("the three bytes %PD") << QByteArray("%PD") << "";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("MZ in 2 bytes") << QByteArray("MZ") << "";
    // Paired rows pin the length at which a type starts being found: "MZ" needs 4 bytes, "GIF89a"
    // 9, the JFIF start 15, bounds the row names tie to offsets read by other checks.
    QTest::newRow("MZ in 3 bytes: rtf test needs offset 4") << QByteArray("MZa") << "";
    QTest::newRow("MZ in 4 bytes") << QByteArray("MZab") << "exe";
    // The fourth byte lies past the end yet the answer is kdh: a byte read beyond the file counts
    // as zero.
    QTest::newRow("CAJ in 3 bytes: the zero past the end completes it") << QByteArray("CAJ") << "kdh";
    QTest::newRow("GIF89a in 8 bytes: docx test needs offset 9") << padded("GIF89a", 8) << "";
    QTest::newRow("GIF89a in 9 bytes") << padded("GIF89a", 9) << "gif";
    QTest::newRow("14 unknown bytes") << QByteArray(14, 'z') << "";
    QTest::newRow("JFIF in 14 bytes: Exif test needs offset 15")
        << padded(bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}), 14, '\0') << "";
    QTest::newRow("JFIF in 15 bytes") << padded(bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}), 15, '\0')
                                      << "jpg";
    // Compound: 514 bytes is unknown, while 515 bytes with three bytes at 512 gives doc, the
    // fourth zero again supplied past the end.
    QTest::newRow("compound of 514 bytes is unknown") << compound(bytes({0xEC, 0xA5}), 514) << "";
    QTest::newRow("compound of 515 bytes: doc with the zero past the end")
        << compound(bytes({0xEC, 0xA5, 0xC1}), 515) << "doc";

    // The web-page check has a size ceiling: 204799 bytes matches, 204800 (200 × 1024) and 300 KB
    // do not.
    QTest::newRow("5 KB web page in capitals") << webPage(5 * 1024) << "htm";
    QTest::newRow("300 KB web page is unknown") << webPage(300 * 1024) << "";
    QTest::newRow("web page just under 200 KB") << webPage(204799) << "htm";
    QTest::newRow("web page of exactly 200 KB is unknown") << webPage(204800) << "";
    // "html>" plus "<body" is enough, but "<html" with none of title, head or body is not.
    QTest::newRow("html> alone and a body") << padded("<p>x</p></html><body>", 100) << "htm";
    QTest::newRow("html without title, head or body") << padded("<html lang=en>hello</html>", 100) << "";
    // The tags start at byte 12000, past the first 10240 bytes searched, so they are not seen.
    QTest::newRow("tags only after the first 10240 bytes") << QByteArray(12000, ' ') + "<html ><title>x</title>"
                                                           << "";
    // A compound header whose bytes at 512 match none of doc, xls or ppt falls through to the
    // web-page check.
    QTest::newRow("compound that is none of the three, html inside")
        << compound(bytes({1, 2, 3, 4}) + "<html ><body>") << "htm";

    // caa needs all nine keys, in either case, and the file must be under 3072 bytes: 3071
    // matches, 3072 does not.
    QTest::newRow("2 KB key=value text is caa") << padded(keyValueText(), 2048, ' ') << "caa";
    QTest::newRow("keys in small letters") << padded(keyValueText().toLower(), 2048, ' ') << "caa";
    QTest::newRow("without C2= it is unknown") << padded(keyValueText({"C2="}), 2048, ' ') << "";
    QTest::newRow("caa text of 3071 bytes") << padded(keyValueText(), 3071, ' ') << "caa";
    QTest::newRow("caa text of 3072 bytes is unknown") << padded(keyValueText(), 3072, ' ') << "";

    // The tail check finds "TAG" 128 bytes from the end in 200 bytes and in 50 KB, and, as the
    // last row shows, it wins over a web page.
    QTest::newRow("200 bytes ending in an ID3v1 tag") << withTagTail(200) << "mp3";
    QTest::newRow("128 bytes starting TAG: too short") << withTagTail(128) << "";
    QTest::newRow("ID3v1 tag at the end of 50 KB") << withTagTail(50 * 1024) << "mp3";
    // The lambda is called at once, building a 1000-byte page with "TAG" at offset 872 so both
    // checks would match.
    QTest::newRow("ID3v1 tag beats a web page") << [] {
        QByteArray page = webPage(1000);
        page.replace(1000 - 128, 3, "TAG");
        return page;
    }() << "mp3";
}

void SniffTest::signatures()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, word);
    const QString path = write("file.bin", content);
    QCOMPARE(打开文件判断文件类型(path), word);
}

void SniffTest::legacyCodePageWebPage_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("word");
    // The code page must be set while the rows are built because LegacyEncode turns the row's text
    // into bytes with it; it is cleared afterwards, and each row sets its own in
    // legacyCodePageWebPage().
    SetLegacyCodePageForTesting("GBK");
    QTest::newRow("GBK page") << QByteArray(
        "GBK") << LegacyEncode(QStringLiteral("<HTML ><TITLE>专利说明书下载出错</TITLE><BODY>请登录</BODY></HTML>"))
                              << "htm";
    // The bytes hold "html>", but in GBK its "h" is the second half of a
    // Chinese character: the text has no such word.
    const QByteArray halfWord = padded("\x81html><title>x</title>", 200);
    QTest::newRow("GBK character hides the word") << QByteArray("GBK") << halfWord << "";
    // The same bytes read as UTF-8 do contain the word, so the answer depends only on the code
    // page.
    QTest::newRow("same bytes in UTF-8") << QByteArray("UTF-8") << halfWord << "htm";
    SetLegacyCodePageForTesting({});
}

void SniffTest::legacyCodePageWebPage()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, content);
    QFETCH(QString, word);
    SetLegacyCodePageForTesting(codePage);
    // The name ends in .pdf yet the answer is htm: the content, not the name, decides.
    QCOMPARE(打开文件判断文件类型(write("page.pdf", content)), word);
}

void SniffTest::missingDirectoryAndSpecialFiles()
{
    // A missing file, an empty path, a directory and a FIFO all answer empty, from both sniffers
    // where they are called.
    QCOMPARE(打开文件判断文件类型(m_dir->filePath("missing.pdf")), QString());
    QCOMPARE(打开文件判断文件类型(QString()), QString());
    QVERIFY(QDir(m_dir->path()).mkdir("folder.pdf"));
    QCOMPARE(打开文件判断文件类型(m_dir->filePath("folder.pdf")), QString());
    QCOMPARE(SniffFileTypeReduced(m_dir->filePath("folder.pdf")), QString());
    // A pipe with no writer would block a reader for ever.
    const QString fifo = m_dir->filePath("pipe.pdf");
    // mkfifo returns 0 on success; mode 0600 lets the test's own user open it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The call returning at all shows the sniffer does not open the pipe for a blocking read.
    QCOMPARE(打开文件判断文件类型(fifo), QString());
    QCOMPARE(SniffFileTypeReduced(fifo), QString());
}

// mostBytes bounds SniffStats.bytesRead: files up to 10241 bytes are read whole, larger unknown
// ones as a 10241-byte head and a 128-byte tail, and a pdf stops after the head.
void SniffTest::readsNoMoreThanTheLimits_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<qint64>("mostBytes");
    QTest::newRow("2 KB unknown: read once, whole") << qint64(2048) << QByteArray("zz") << qint64(2048);
    QTest::newRow("10240 bytes") << qint64(10240) << QByteArray("zz") << qint64(10240);
    QTest::newRow("10241 bytes") << qint64(10241) << QByteArray("zz") << qint64(10241);
    QTest::newRow("100 KB unknown: head and tail") << qint64(100 * 1024) << QByteArray("zz") << qint64(10241 + 128);
    // qint64(3) << 30 is 3 GiB, larger than a 32-bit size can hold.
    QTest::newRow("3 GB sparse unknown") << (qint64(3) << 30) << QByteArray("zz") << qint64(10241 + 128);
    QTest::newRow("3 GB sparse pdf") << (qint64(3) << 30) << QByteArray("%PDF") << qint64(10241);
}

void SniffTest::readsNoMoreThanTheLimits()
{
    QFETCH(qint64, length);
    QFETCH(QByteArray, start);
    QFETCH(qint64, mostBytes);
    const QString path = write("big.bin", start);
    QFile file(path);
    // resize extends the written start with zero bytes up to length.
    QVERIFY(file.resize(length));

    SniffStats stats;
    打开文件判断文件类型(path, &stats);
    // One sniff opens the file once, even when it reads both head and tail.
    QCOMPARE(stats.filesOpened, qint64(1));
    QVERIFY2(stats.bytesRead <= mostBytes, qPrintable(QString::number(stats.bytesRead)));
    // The head is always read in full: at least min(length, 10241) bytes.
    QVERIFY(stats.bytesRead >= qMin(length, qint64(10241)));

    SniffStats reduced;
    SniffFileTypeReduced(path, &reduced);
    // The reduced sniffer reads at most 1025 bytes whatever the file's size.
    QVERIFY(reduced.bytesRead <= 1025);
}

// Only "%PDF" in capitals is accepted by the reduced sniffer; a web page that the full sniffer
// calls htm gives nothing here.
void SniffTest::reducedSniffer_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("word");
    QTest::newRow("%PDF-1.4") << padded("%PDF-1.4", 5000) << "pdf";
    QTest::newRow("the four bytes %PDF") << QByteArray("%PDF") << "pdf";
    QTest::newRow("%PD") << QByteArray("%PD") << "";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("web page") << webPage(5000) << "";
    QTest::newRow("%pdf in small letters") << padded("%pdf-1.4", 100) << "";
}

void SniffTest::reducedSniffer()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, word);
    const QString path = write("r.pdf", content);
    // Compares only whether each side is "pdf", so a row expecting "" accepts any answer other
    // than pdf.
    QCOMPARE(SniffFileTypeReduced(path) == QLatin1String("pdf"), word == QLatin1String("pdf"));
    QCOMPARE(SniffFileTypeReduced(m_dir->filePath("gone.pdf")), QString());
}

PATENTDL_TEST_MAIN(SniffTest)
#include "tst_sniff.moc"
