/*
 * Table-driven tests for three text helpers applied to a download's response.
 * 从网络文件Header获取ContentDisposition picks the Content-Disposition value out of a raw header block,
 * 从下载头信息ContentDisposition获取文件名 pulls an extension out of such a value, and MimeToExtension maps a
 * media type to an extension. Each helper has a _data function listing inputs with the expected
 * string and a test function that fetches the row and compares; an empty expected string means no
 * result. Together the rows fix the parsing rules: line breaks, letter case, quoting, commas, and
 * the length and character limits of an extension.
 */
#include "download/contentdisposition.h"
#include "download/mimetypes.h"
#include "support/testmain.h"

class HeaderTypeTest : public QObject
{
    Q_OBJECT
private slots:
    void findHeader_data();
    void findHeader();
    void extensionFromDisposition_data();
    void extensionFromDisposition();
    void mimeToExtension_data();
    void mimeToExtension();
};

void HeaderTypeTest::findHeader_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("value");
    // The block holds a status line and CRLF-separated headers; the result is the value alone,
    // without the name, the colon or the spaces around it.
    QTest::newRow("usual")
        << "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=a.pdf\r\n\r\n"
        << "attachment; filename=a.pdf";
    // The header name matches in any case and surrounding spaces are dropped, but the value keeps
    // its own case and quotes.
    QTest::newRow("any letter case") << "HTTP/1.1 200 OK\r\nCONTENT-DISPOSITION:   inline; FILENAME=\"B.PDF\"  \r\n"
                                     << "inline; FILENAME=\"B.PDF\"";
    // Spaces before the name are skipped, and no space is needed after the colon.
    QTest::newRow("indented line") << "HTTP/1.1 200 OK\r\n   content-disposition:x\r\n"
                                   << "x";
    // The name counts only at the start of a line, so a value that merely contains it gives an
    // empty result.
    QTest::newRow("words later in a line do not count")
        << "HTTP/1.1 200 OK\r\nX-Note: content-disposition: attachment; filename=a.pdf\r\n"
        << "";
    // With two separate lines, the first line's value is returned and the later one is ignored.
    QTest::newRow("first of two wins")
        << "HTTP/1.1 200 OK\r\nContent-Disposition: first\r\nContent-Disposition: second\r\n"
        << "first";
    // Repeated lines reach the engine joined into one value.
    QTest::newRow("two lines joined by the network layer: the first counts")
        << "HTTP/1.1 200 OK\r\nContent-Disposition: inline, attachment; filename=\"evil.exe\"\r\n"
        << "inline";
    // The comma split of joined values skips commas inside double quotes, so the whole value,
    // quoted name included, comes back.
    QTest::newRow("a comma inside a quoted name is the name's")
        << "HTTP/1.1 200 OK\r\nContent-Disposition: attachment; filename=\"a, attachment.pdf\"\r\n"
        << "attachment; filename=\"a, attachment.pdf\"";
    // Unlike the joined case above, a bare comma followed by b.pdf rather than by a disposition
    // keeps the whole value.
    QTest::newRow("a bare comma in a name that no disposition follows")
        << "HTTP/1.1 200 OK\r\nContent-Disposition: attachment; filename=a,b.pdf\r\n"
        << "attachment; filename=a,b.pdf";
    QTest::newRow("none") << "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"
                          << "";
    // A space before the colon makes the line a different header name, so nothing is found.
    QTest::newRow("space before the colon is another header")
        << "HTTP/1.1 200 OK\r\nContent-Disposition : attachment\r\n"
        << "";
    // Only CRLF ends a line: with bare LF the block is one line beginning with the status line, so
    // the header never starts a line.
    QTest::newRow("bare LF is not a line break") << "HTTP/1.1 200 OK\nContent-Disposition: attachment; filename=a.pdf\n"
                                                 << "";
    QTest::newRow("empty block") << ""
                                 << "";
}

void HeaderTypeTest::findHeader()
{
    QFETCH(QString, block);
    QFETCH(QString, value);
    QCOMPARE(从网络文件Header获取ContentDisposition(block), value);
}

void HeaderTypeTest::extensionFromDisposition_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("extension");
    // The extension is the text after the last dot of the filename parameter, with its case kept.
    QTest::newRow("quoted, case kept") << "attachment; filename=\"Report.PDF\""
                                       << "PDF";
    QTest::newRow("unquoted") << "attachment; filename=Report.PDF"
                              << "PDF";
    // Single quotes are stripped like double quotes.
    QTest::newRow("apostrophes") << "attachment; filename='a.doc'"
                                 << "doc";
    QTest::newRow("parameter in capitals") << "inline; FileName=x.Htm"
                                           << "Htm";
    // Only the last dot counts, and the next semicolon ends the name, so size=100 is not read.
    QTest::newRow("tar.gz with later parameter") << "attachment; filename=a.tar.gz; size=100"
                                                 << "gz";
    // The extension stops at the first character that is not an ASCII letter, so '?id=3' here and
    // the space in the next row both end it.
    QTest::newRow("query after the extension") << "attachment; filename=x.pdf?id=3"
                                               << "pdf";
    QTest::newRow("space after the extension") << "attachment; filename=\"x.pdf v2\""
                                               << "pdf";
    // Up to five letters are accepted; 'backup' has six, so the result is empty rather than cut to
    // five.
    QTest::newRow("six letters: none") << "attachment; filename=data.backup"
                                       << "";
    QTest::newRow("five letters") << "attachment; filename=photo.jpegs"
                                  << "jpegs";
    QTest::newRow("jpeg") << "attachment; filename=photo.jpeg"
                          << "jpeg";
    // A digit ends the letter run: 'mp3' gives 'mp', and '7z', with the digit first, leaves no
    // letters and so no extension.
    QTest::newRow("digit cuts: mp3 gives mp") << "attachment; filename=song.mp3"
                                              << "mp";
    QTest::newRow("digit first: 7z gives none") << "attachment; filename=pack.7z"
                                                << "";
    // The starred filename* form is not decoded: alone it gives nothing, and beside a plain
    // filename only the plain one is read, giving 'doc' rather than 'docx'.
    QTest::newRow("starred form only") << "attachment; filename*=UTF-8''r%C3%A9sum%C3%A9.pdf"
                                       << "";
    QTest::newRow("starred and plain: plain read") << "attachment; filename*=UTF-8''a.docx; filename=\"a.doc\""
                                                   << "doc";
    // No dot, no filename parameter and an empty value all give an empty extension.
    QTest::newRow("no dot") << "attachment; filename=README"
                            << "";
    QTest::newRow("no filename") << "inline"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    // Tab, CR, LF and NUL are removed before the letters are read, so the pieces 'p' and 'df' join
    // into 'pdf'.
    QTest::newRow("tab and line breaks removed") << "attachment; filename=\"a.\tp\r\ndf\""
                                                 << "pdf";
    QTest::newRow("NUL removed") << QString("attachment; filename=a.p") + QChar(0) + "df"
                                 << "pdf";
    // The semicolon ends the name even inside quotes, leaving 'a', which has no dot.
    QTest::newRow("semicolon in quotes cuts the name") << "attachment; filename=\"a;b.pdf\""
                                                       << "";
    // Non-ASCII characters before the dot do not matter; only the part after the dot is checked.
    QTest::newRow("Chinese name") << "attachment; filename=\"专利说明书.pdf\""
                                  << "pdf";
    // Only ASCII letters count, so 'é' ends the run and 'pdé' gives 'pd'.
    QTest::newRow("non-ASCII letters are not letters") << "attachment; filename=x.pdé"
                                                       << "pd";
}

void HeaderTypeTest::extensionFromDisposition()
{
    QFETCH(QString, value);
    QFETCH(QString, extension);
    QCOMPARE(从下载头信息ContentDisposition获取文件名(value), extension);
}

void HeaderTypeTest::mimeToExtension_data()
{
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<QString>("extension");
    // The octet-stream type gives no extension.
    QTest::newRow("octet-stream: none") << "application/octet-stream"
                                        << "";
    QTest::newRow("pdf itself") << "application/pdf"
                                << "pdf";
    QTest::newRow("caj itself") << "application/caj"
                                << "caj";
    // Subtypes whose extension differs from the subtype word come from a fixed table, e.g.
    // x-shockwave-flash gives swf and vnd.ms-works gives wps.
    QTest::newRow("flash") << "application/x-shockwave-flash"
                           << "swf";
    QTest::newRow("javascript") << "application/x-javascript"
                                << "js";
    QTest::newRow("realmedia") << "application/vnd.rn-realmedia"
                               << "rm";
    QTest::newRow("wpl") << "application/vnd.ms-wpl"
                         << "wpl";
    QTest::newRow("works") << "application/vnd.ms-works"
                           << "wps";
    QTest::newRow("powerpoint") << "application/vnd.ms-powerpoint"
                                << "ppt";
    QTest::newRow("msword") << "application/msword"
                            << "doc";
    QTest::newRow("word openxml") << "application/vnd.openxmlformats-officedocument.wordprocessingml.document"
                                  << "docx";
    QTest::newRow("excel") << "application/vnd.ms-excel"
                           << "xls";
    // Two media types can map to one extension: vnd.ms-excel and x-excel both give xls.
    QTest::newRow("x-excel") << "application/x-excel"
                             << "xls";
    QTest::newRow("sheet openxml") << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
                                   << "xlsx";
    QTest::newRow("presentation openxml") << "application/vnd.openxmlformats-officedocument.presentationml.presentation"
                                          << "pptx";
    QTest::newRow("slideshow openxml") << "application/vnd.openxmlformats-officedocument.presentationml.slideshow"
                                       << "ppsx";
    QTest::newRow("pps") << "application/pps"
                         << "pps";
    QTest::newRow("msdownload") << "application/x-msdownload"
                                << "dll";
    QTest::newRow("x-tar") << "application/x-tar"
                           << "tar";
    // x-compressed (tgz) and x-compress (z) are told apart by the whole subtype, not by a shared
    // prefix.
    QTest::newRow("x-compressed") << "application/x-compressed"
                                  << "tgz";
    QTest::newRow("x-zip-compressed") << "application/x-zip-compressed"
                                      << "zip";
    QTest::newRow("x-compress") << "application/x-compress"
                                << "z";
    QTest::newRow("text/html") << "text/html"
                               << "html";
    QTest::newRow("text/plain") << "text/plain"
                                << "txt";
    QTest::newRow("text/css") << "text/css"
                              << "css";
    // jpeg and pjpeg come back unchanged, while tiff below is shortened to tif.
    QTest::newRow("image/jpeg") << "image/jpeg"
                                << "jpeg";
    QTest::newRow("image/pjpeg") << "image/pjpeg"
                                 << "pjpeg";
    // The result passes the same letter filter as extensions from names: a digit ends it, so g3fax
    // gives g and mpeg4 below gives mp.
    QTest::newRow("image/g3fax: digit cuts") << "image/g3fax"
                                             << "g";
    QTest::newRow("image/tiff") << "image/tiff"
                                << "tif";
    QTest::newRow("image/x-png") << "image/x-png"
                                 << "png";
    QTest::newRow("image/x-ms-bmp") << "image/x-ms-bmp"
                                    << "bmp";
    QTest::newRow("image/x-icon") << "image/x-icon"
                                  << "ico";
    QTest::newRow("video/mpeg") << "video/mpeg"
                                << "mpeg";
    QTest::newRow("video/mpeg4: mp4 cut at the digit") << "video/mpeg4"
                                                       << "mp";
    QTest::newRow("video/x-msvideo") << "video/x-msvideo"
                                     << "avi";
    QTest::newRow("video/x-ms-asf") << "video/x-ms-asf"
                                    << "asf";
    QTest::newRow("video/x-ms-wmv") << "video/x-ms-wmv"
                                    << "wmv";
    QTest::newRow("video/quicktime") << "video/quicktime"
                                     << "mov";
    QTest::newRow("audio/amr") << "audio/amr"
                               << "amr";
    QTest::newRow("audio/x-ms-wma") << "audio/x-ms-wma"
                                    << "wma";
    QTest::newRow("audio/x-wav") << "audio/x-wav"
                                 << "wav";
    QTest::newRow("audio/x-pn-realaudio") << "audio/x-pn-realaudio"
                                          << "ram";
    QTest::newRow("audio/midi") << "audio/midi"
                                << "mid";
    QTest::newRow("audio/x-mpegurl") << "audio/x-mpegurl"
                                     << "mpeg";
    QTest::newRow("message/rfc822") << "message/rfc822"
                                    << "mht";
    // A wildcard subtype or an empty one gives no extension.
    QTest::newRow("image/*") << "image/*"
                             << "";
    QTest::newRow("application/ (empty subtype)") << "application/"
                                                  << "";
    // An unlisted subtype stands for itself; json has four letters and passes the filter.
    QTest::newRow("other type stands for itself") << "application/json"
                                                  << "json";
    // For unlisted x- subtypes the hyphen ends the letter run, so x-pdf and x-unknown both give
    // 'x'.
    QTest::newRow("x-pdf gives x") << "application/x-pdf"
                                   << "x";
    QTest::newRow("x-unknown gives x") << "application/x-unknown"
                                       << "x";
    // postscript has ten letters, above the five-letter limit, so the result is empty rather than
    // cut.
    QTest::newRow("postscript: too long") << "application/postscript"
                                          << "";
    // Case is folded and spaces around the type, the slash and the subtype are dropped before the
    // table lookup.
    QTest::newRow("case and spaces") << " Application / Vnd.MS-Excel "
                                     << "xls";
    // Spaces inside the subtype are removed too, so 'ms word' matches msword.
    QTest::newRow("spaces inside the subtype") << "application/ms word"
                                               << "doc";
    // Everything from the first semicolon on is ignored.
    QTest::newRow("parameters ignored") << "text/html; charset=utf-8"
                                        << "html";
    // Without a slash the whole string is used; with two slashes, as in the next row, only the
    // part before the first one is, giving text.
    QTest::newRow("no slash: the type itself") << "pdf"
                                               << "pdf";
    QTest::newRow("two slashes: the first part") << "text/html/x"
                                                 << "text";
    QTest::newRow("empty") << ""
                           << "";
    // The main type does not matter here: model/vrml gives its subtype, vrml.
    QTest::newRow("unknown main type, known subtype word") << "model/vrml"
                                                           << "vrml";
}

void HeaderTypeTest::mimeToExtension()
{
    QFETCH(QString, mediaType);
    QFETCH(QString, extension);
    QCOMPARE(MimeToExtension(mediaType), extension);
}

PATENTDL_TEST_MAIN(HeaderTypeTest)
#include "tst_headertype.moc"
