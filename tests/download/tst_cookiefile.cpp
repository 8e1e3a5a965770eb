/*
 * Checks ReadCookieFile, which turns the text of a Netscape cookies file into QNetworkCookie
 * objects and a list of problems, each with its 1-based line number and a reason, and
 * SharedCookieJar, which stores those cookies and picks the ones to send for an address. The
 * parsing tests check how each of the seven tab-separated fields is read, which lines are refused,
 * and how comments and line endings are handled. The jar tests check domain, path, secure and
 * expiry matching, the different spellings of a domain, and that taking a whole file at once ends
 * the same as taking its cookies one by one. The last test requires that the jar's lookup returns
 * the same cookies, in the same order, as Qt's own QNetworkCookieJar given the same cookies.
 */
#include "download/cookiefile.h"
#include "net/downloadclient.h"
#include "support/testmain.h"

#include <QDateTime>
#include <QNetworkCookieJar>

namespace {
// Qt's own jar, to compare with.
class QtJar final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::setAllCookies;
};
}

// The Netscape cookies file of `patentdl download --load-cookies`.
class CookieFileTest : public QObject
{
    Q_OBJECT
private slots:
    void goodLines_data();
    void goodLines();
    void badLines_data();
    void badLines();
    void wholeFileCountsLinesAndSkipsComments();
    void domainRulesInTheJar_data();
    void domainRulesInTheJar();
    void spellingsOfADomainAreFound_data();
    void spellingsOfADomainAreFound();
    void takenAllAtOnceAsOneByOne();
    void cookiesForAnAddressAsQtFindsThem_data();
    void cookiesForAnAddressAsQtFindsThem();
};

void CookieFileTest::goodLines_data()
{
    // Each row is a single line of the file, with no newline at its end.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("secure");
    QTest::addColumn<bool>("httpOnly");
    QTest::addColumn<qint64>("expiry"); // 0: session cookie
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");

    // With the subdomains flag FALSE and no leading dot, the domain is kept as it is, which makes
    // the cookie host-only.
    QTest::newRow("host only, session") << QByteArray("example.org\tFALSE\t/\tFALSE\t0\tsid\tabc") << "example.org"
                                        << "/" << false << false << qint64(0) << QByteArray("sid") << QByteArray("abc");
    // The expiry is in seconds since the epoch, and the value keeps its "=" because only tabs
    // separate the fields.
    QTest::newRow("subdomains flag adds the dot")
        << QByteArray(".example.org\tTRUE\t/docs\tTRUE\t2000000000\ttoken\tx=y") << ".example.org"
        << "/docs" << true << false << qint64(2000000000) << QByteArray("token") << QByteArray("x=y");
    // The stored domain follows the subdomains flag, not how the file writes it: TRUE adds the
    // leading dot here, and FALSE removes it in the next row.
    QTest::newRow("subdomains flag on a bare domain")
        << QByteArray("example.org\tTRUE\t/\tFALSE\t0\ta\t1") << ".example.org"
        << "/" << false << false << qint64(0) << QByteArray("a") << QByteArray("1");
    QTest::newRow("no subdomains drops a leading dot")
        << QByteArray(".example.org\tFALSE\t/\tFALSE\t0\ta\t1") << "example.org"
        << "/" << false << false << qint64(0) << QByteArray("a") << QByteArray("1");
    // The #HttpOnly_ prefix is removed from the domain and sets the HttpOnly flag; the line is not
    // read as a comment.
    QTest::newRow("#HttpOnly_ prefix") << QByteArray("#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tS1")
                                       << "127.0.0.1"
                                       << "/" << false << true << qint64(0) << QByteArray("session")
                                       << QByteArray("S1");
    // TRUE and FALSE are accepted in any case, and a trailing CR left by a CR LF line ending is
    // not kept in the value.
    QTest::newRow("flags in lower case, CR LF")
        << QByteArray("example.org\tfalse\t/\ttrue\t0\ta\tb\r") << "example.org"
        << "/" << true << false << qint64(0) << QByteArray("a") << QByteArray("b");
    // The value may be empty whether or not its tab is present, so six fields are accepted here;
    // five are refused in badLines.
    QTest::newRow("empty value with its tab")
        << QByteArray("example.org\tFALSE\t/\tFALSE\t0\tempty\t") << "example.org"
        << "/" << false << false << qint64(0) << QByteArray("empty") << QByteArray();
    QTest::newRow("empty value without its tab")
        << QByteArray("example.org\tFALSE\t/\tFALSE\t0\tempty") << "example.org"
        << "/" << false << false << qint64(0) << QByteArray("empty") << QByteArray();
    // Spelt as Qt spells the host, so the jar finds them.
    QTest::newRow("capitals, as curl writes them")
        << QByteArray(".CURL.CO.UK\tTRUE\t/\tFALSE\t0\ta\t1") << ".curl.co.uk"
        << "/" << false << false << qint64(0) << QByteArray("a") << QByteArray("1");
    QTest::newRow("mixed case, host only")
        << QByteArray("WwW.example.COM\tFALSE\t/\tFALSE\t0\ta\t1") << "www.example.com"
        << "/" << false << false << qint64(0) << QByteArray("a") << QByteArray("1");
    // The expected domain is whatever QUrl makes of this host, so the test follows Qt's spelling
    // rather than a fixed string.
    QTest::newRow("a name in its ASCII form")
        << QByteArray(".xn--85x722f.com.cn\tTRUE\t/\tFALSE\t0\ta\t1")
        << QLatin1Char('.') + QUrl(QStringLiteral("http://xn--85x722f.com.cn/")).host() << "/" << false << false
        << qint64(0) << QByteArray("a") << QByteArray("1");
}

void CookieFileTest::goodLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, domain);
    QFETCH(QString, path);
    QFETCH(bool, secure);
    QFETCH(bool, httpOnly);
    QFETCH(qint64, expiry);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);

    // The line is passed without a trailing newline, so the last line of a file counts even when
    // nothing ends it.
    const CookieFile file = ReadCookieFile(line);
    QVERIFY(file.problems.isEmpty());
    QCOMPARE(file.cookies.size(), 1);
    const QNetworkCookie &cookie = file.cookies.first();
    QCOMPARE(cookie.domain(), domain);
    QCOMPARE(cookie.path(), path);
    QCOMPARE(cookie.isSecure(), secure);
    QCOMPARE(cookie.isHttpOnly(), httpOnly);
    // Expiry 0 means a session cookie, which has no expiration date to compare.
    QCOMPARE(cookie.isSessionCookie(), expiry == 0);
    if (expiry != 0)
        QCOMPARE(cookie.expirationDate().toSecsSinceEpoch(), expiry);
    QCOMPARE(cookie.name(), name);
    QCOMPARE(cookie.value(), value);
}

void CookieFileTest::badLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");

    // Fields are split on tabs only, so the line with spaces is a single field, and the reason
    // gives the count found.
    QTest::newRow("too few fields") << QByteArray("example.org\tFALSE\t/\t0\tsid") << "5 fields where 7 are expected";
    QTest::newRow("too many fields") << QByteArray("example.org\tFALSE\t/\tFALSE\t0\tsid\tabc\textra")
                                     << "8 fields where 7 are expected";
    QTest::newRow("spaces instead of tabs")
        << QByteArray("example.org FALSE / FALSE 0 sid abc") << "1 fields where 7 are expected";
    QTest::newRow("no domain") << QByteArray("\tFALSE\t/\tFALSE\t0\tsid\tabc") << "no domain";
    QTest::newRow("subdomain flag is a word")
        << QByteArray("example.org\tYES\t/\tFALSE\t0\tsid\tabc") << "the include-subdomains flag is not TRUE or FALSE";
    QTest::newRow("secure flag is a number")
        << QByteArray("example.org\tFALSE\t/\t1\t0\tsid\tabc") << "the secure flag is not TRUE or FALSE";
    // The expiry must be a count of seconds written as digits: a date and a negative number are
    // both refused.
    QTest::newRow("expiry is a date") << QByteArray("example.org\tFALSE\t/\tFALSE\t2030-01-01\tsid\tabc")
                                      << "the expiry is not a number of seconds";
    QTest::newRow("negative expiry") << QByteArray("example.org\tFALSE\t/\tFALSE\t-5\tsid\tabc")
                                     << "the expiry is not a number of seconds";
    QTest::newRow("no name") << QByteArray("example.org\tFALSE\t/\tFALSE\t0\t\tabc") << "no cookie name";
    // Sent as they are, these would add a header line or another cookie.
    QTest::newRow("a bare CR in the value") << QByteArray("example.org\tFALSE\t/\tFALSE\t0\tsid\tabc\rX-Injected: yes")
                                            << "the value holds a control character";
    QTest::newRow("a semicolon in the value")
        << QByteArray("example.org\tFALSE\t/\tFALSE\t0\tsid\tv;other=1") << "the value holds a \";\"";
    // The length 35 keeps the NUL between v and w in the array: 32 bytes up to the last tab, then
    // v, NUL and w.
    QTest::newRow("a NUL in the value") << QByteArray("example.org\tFALSE\t/\tFALSE\t0\tsid\tv\0w", 35)
                                        << "the value holds a control character";
    QTest::newRow("a bare CR in the name")
        << QByteArray("example.org\tFALSE\t/\tFALSE\t0\ts\rid\tabc") << "the name holds a control character";
    QTest::newRow("an equals sign in the name")
        << QByteArray("example.org\tFALSE\t/\tFALSE\t0\tother=1; sid\tabc") << "the name holds a \";\" or \"=\"";
    QTest::newRow("two leading dots") << QByteArray("..example.org\tTRUE\t/\tFALSE\t0\tsid\tabc")
                                      << "the domain is not a host name";
    QTest::newRow("a space in the domain")
        << QByteArray("exa mple.org\tFALSE\t/\tFALSE\t0\tsid\tabc") << "the domain is not a host name";
}

void CookieFileTest::badLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    const CookieFile file = ReadCookieFile(line);
    QVERIFY(file.cookies.isEmpty());
    QCOMPARE(file.problems.size(), 1);
    QCOMPARE(file.problems.first().line, 1);
    QCOMPARE(file.problems.first().reason, reason);
}

void CookieFileTest::wholeFileCountsLinesAndSkipsComments()
{
    const QByteArray text = "# Netscape HTTP Cookie File\r\n"
                            "\r\n"
                            "example.org\tFALSE\t/\tFALSE\t0\tfirst\t1\r\n"
                            "not a cookie\r\n"
                            "   \r\n"
                            "#HttpOnly_example.org\tFALSE\t/\tFALSE\t0\tsecond\t2\r\n"
                            "# example.org\tFALSE\t/\tFALSE\t0\tcommented\t3\r\n"
                            "example.org\tFALSE\t/\tFALSE\tsoon\tthird\t3";
    const CookieFile file = ReadCookieFile(text);
    QCOMPARE(file.cookies.size(), 2);
    QCOMPARE(file.cookies.at(0).name(), QByteArray("first"));
    QCOMPARE(file.cookies.at(1).name(), QByteArray("second"));
    QCOMPARE(file.problems.size(), 2);
    QCOMPARE(file.problems.at(0).line, 4);
    QCOMPARE(file.problems.at(1).line, 8);
}

void CookieFileTest::domainRulesInTheJar_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("sent");

    // host is host-only and so not sent to www; docs has the subdomains flag and so reaches www,
    // but only under /docs; safe is sent over https only; expired, which ended 1000 s after the
    // epoch, is never sent.
    QTest::newRow("the host itself") << "http://example.org/docs/a.pdf" << QStringList{"host", "wide", "docs"};
    QTest::newRow("a subdomain gets only the wide cookie")
        << "http://www.example.org/docs/a.pdf" << QStringList{"wide", "docs"};
    QTest::newRow("another path") << "http://example.org/other" << QStringList{"host", "wide"};
    QTest::newRow("another site") << "http://example.com/docs/a.pdf" << QStringList{};
    QTest::newRow("https also gets the secure one") << "https://example.org/" << QStringList{"host", "wide", "safe"};
}

void CookieFileTest::domainRulesInTheJar()
{
    QFETCH(QString, url);
    QFETCH(QStringList, sent);
    const CookieFile file = ReadCookieFile("example.org\tFALSE\t/\tFALSE\t0\thost\t1\n"
                                           ".example.org\tTRUE\t/\tFALSE\t0\twide\t2\n"
                                           "example.org\tTRUE\t/docs\tFALSE\t4000000000\tdocs\t3\n"
                                           "example.org\tFALSE\t/\tTRUE\t0\tsafe\t4\n"
                                           "example.org\tFALSE\t/\tFALSE\t1000\texpired\t5\n");
    // Each cookie is taken one by one, and cookiesForUrl then applies the domain, path, secure and
    // expiry rules.
    SharedCookieJar jar;
    for (const QNetworkCookie &cookie : file.cookies)
        jar.takeCookie(cookie);
    QStringList names;
    for (const QNetworkCookie &cookie : jar.cookiesForUrl(QUrl(url)))
        names.append(QString::fromLatin1(cookie.name()));
    // Only which cookies are sent is checked here; their order is checked in
    // cookiesForAnAddressAsQtFindsThem.
    names.sort();
    sent.sort();
    QCOMPARE(names, sent);
}

void CookieFileTest::spellingsOfADomainAreFound_data()
{
    // Only the domain and the subdomains flag change from row to row; the rest of the line is
    // added in the test.
    QTest::addColumn<QByteArray>("domain"); // the file's first two fields
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("sent");

    QTest::newRow("capitals, a subdomain") << QByteArray(".CURL.CO.UK\tTRUE") << "https://www.curl.co.uk/" << true;
    QTest::newRow("capitals, the domain itself") << QByteArray(".CURL.CO.UK\tTRUE") << "http://curl.co.uk/" << true;
    QTest::newRow("mixed case, host only") << QByteArray("WwW.example.COM\tFALSE") << "http://www.example.com/" << true;
    QTest::newRow("mixed case in both") << QByteArray("WwW.example.COM\tFALSE") << "http://WWW.Example.com/" << true;
    // A host-only cookie is not sent to the parent domain, however its domain is spelt.
    QTest::newRow("mixed case, host only, not its parent")
        << QByteArray("WwW.example.COM\tFALSE") << "http://example.com/" << false;
    QTest::newRow("ASCII form, address in Unicode")
        << QByteArray(".xn--85x722f.com.cn\tTRUE") << QString::fromUtf8("http://www.食狮.com.cn/") << true;
    QTest::newRow("ASCII form in both") << QByteArray(".XN--85X722F.com.cn\tTRUE") << "http://xn--85x722f.com.cn/"
                                        << true;
    // A Unicode domain in the file must match an address given in ASCII form, and the rows above
    // check the other direction.
    QTest::newRow("Unicode, address in ASCII form")
        << QByteArray("食狮.com.cn\tFALSE") << "http://xn--85x722f.com.cn/a" << true;
}

// Other programs write a domain as the server spelt it, or a name in its
// ASCII form; Qt gives the jar the host in lower case, in Unicode.
void CookieFileTest::spellingsOfADomainAreFound()
{
    QFETCH(QByteArray, domain);
    QFETCH(QString, url);
    QFETCH(bool, sent);
    const CookieFile file = ReadCookieFile(domain + "\t/\tFALSE\t0\tsid\tabc\n");
    QCOMPARE(file.problems.size(), 0);
    SharedCookieJar jar;
    jar.takeCookies(file.cookies);
    // One cookie goes in, so the lookup finds either it or nothing.
    QCOMPARE(jar.cookiesForUrl(QUrl(url)).size(), sent ? 1 : 0);
}

// A cookies file goes into the jar in one pass; the jar ends as it would
// taking the cookies one by one: a later cookie of the same name, domain and
// path replaces the earlier, an expired one removes it, others stay.
void CookieFileTest::takenAllAtOnceAsOneByOne()
{
    const QByteArray text = "127.0.0.1\tFALSE\t/\tFALSE\t0\ta\t1\n"
                            "127.0.0.1\tFALSE\t/x\tFALSE\t0\ta\tpath x\n"
                            "127.0.0.2\tFALSE\t/\tFALSE\t0\ta\tother host\n"
                            "127.0.0.1\tFALSE\t/\tFALSE\t0\tb\tgone soon\n"
                            "127.0.0.1\tFALSE\t/\tFALSE\t0\ta\t2\n"
                            "127.0.0.1\tFALSE\t/\tFALSE\t1\tb\texpired\n"
                            "127.0.0.1\tFALSE\t/\tFALSE\t0\tc\t3\n";
    const CookieFile file = ReadCookieFile(text);
    QCOMPARE(file.problems.size(), 0);
    QNetworkCookie already("c", "was there");
    already.setDomain(QStringLiteral("127.0.0.1"));
    already.setPath(QStringLiteral("/"));
    QNetworkCookie stays("d", "stays");
    stays.setDomain(QStringLiteral("127.0.0.1"));
    stays.setPath(QStringLiteral("/"));

    SharedCookieJar oneByOne;
    SharedCookieJar allAtOnce;
    for (SharedCookieJar *jar : {&oneByOne, &allAtOnce}) {
        jar->takeCookie(already);
        jar->takeCookie(stays);
    }
    for (const QNetworkCookie &cookie : file.cookies)
        oneByOne.takeCookie(cookie);
    allAtOnce.takeCookies(file.cookies);
    // Each cookie is shown as name=value@domain+path, so the comparison covers the four parts that
    // tell cookies apart, and their order.
    const auto shown = [](const QList<QNetworkCookie> &cookies) {
        QStringList texts;
        for (const QNetworkCookie &cookie : cookies)
            texts << QString::fromUtf8(cookie.name() + '=' + cookie.value()) + QLatin1Char('@') + cookie.domain()
                    + cookie.path();
        return texts;
    };
    QCOMPARE(shown(allAtOnce.cookies()), shown(oneByOne.cookies()));
    // d stays first, being untouched, while the cookies that replaced an earlier one (a=2, c=3)
    // come after those taken later, so the order follows when each cookie was last taken.
    QCOMPARE(shown(allAtOnce.cookies()),
             (QStringList{"d=stays@127.0.0.1/", "a=path x@127.0.0.1/x", "a=other host@127.0.0.2/", "a=2@127.0.0.1/",
                          "c=3@127.0.0.1/"}));
}

void CookieFileTest::cookiesForAnAddressAsQtFindsThem_data()
{
    QTest::addColumn<QString>("url");
    for (const char *url :
         {"http://example.com/", "https://example.com/a/b", "http://www.example.com/a", "http://a.b.example.com/ab",
          "http://example.org/", "http://com/", "https://127.0.0.1/", "http://127.0.0.2/x/y", "http://sub.example.com",
          "http://www.example.com/a/",
          // Public suffixes: their cookies only for the host itself.
          "http://www.curl.co.uk/", "http://co.uk/", "http://me.github.io/", "http://github.io/",
          "http://www.u-tokyo.ac.jp/", "http://x.y.ac.jp/",
          // Names that are no public suffix: a parent's cookies go to its subdomains.
          "http://www.fake/", "http://fake/", "http://app.localhost/", "http://localhost/", "http://www.example/"})
        QTest::newRow(url) << QString::fromLatin1(url);
}

// The jar looks cookies up by domain; what it finds, and in which order, is
// what Qt's own jar finds walking them all.
void CookieFileTest::cookiesForAnAddressAsQtFindsThem()
{
    QFETCH(QString, url);
    // Ages are counted from now: gone ended 10 s ago, and later ends in an hour.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    SharedCookieJar jar;
    const auto add = [&](const char *name, const char *domain, const char *path, bool secure = false, qint64 age = 0) {
        QNetworkCookie cookie(name, "v");
        cookie.setDomain(QString::fromLatin1(domain));
        cookie.setPath(QString::fromLatin1(path));
        cookie.setSecure(secure);
        if (age != 0)
            cookie.setExpirationDate(now.addSecs(age));
        jar.takeCookie(cookie);
    };
    add("host", "example.com", "/");
    add("dotted", ".example.com", "/");
    add("deep", ".example.com", "/a/b");
    add("a", ".example.com", "/a");
    add("ab-not-a", "a.b.example.com", "/a");
    add("www", "www.example.com", "/a/");
    add("secure", ".example.com", "/", true);
    add("gone", ".example.com", "/", false, -10);
    add("later", ".example.com", "/", false, 3600);
    // tld and bare-tld sit on a top-level domain, and the loop below adds one cookie named like
    // its suffix domain for each public suffix or plain name the addresses use.
    add("tld", ".com", "/");
    add("bare-tld", "com", "/");
    add("ip", "127.0.0.1", "/");
    add("ip2", "127.0.0.2", "/x");
    for (const char *suffix : {".co.uk", ".github.io", ".ac.jp", ".fake", ".localhost", ".example"})
        add(suffix, suffix, "/");
    add("curl", ".curl.co.uk", "/");
    add("co.uk", "co.uk", "/");
    // Taking host again makes it the newest cookie, which changes where it comes in the order
    // compared below.
    add("host", "example.com", "/"); // taken again: now the newest
    QList<QNetworkCookie> batch;
    QNetworkCookie sub("sub", "v");
    sub.setDomain(QStringLiteral(".sub.example.com"));
    sub.setPath(QStringLiteral("/"));
    batch << sub;
    // sub enters through takeCookies, so cookies taken as a batch must be found by domain as well.
    jar.takeCookies(batch);

    const auto names = [](const QList<QNetworkCookie> &cookies) {
        QList<QByteArray> list;
        for (const QNetworkCookie &cookie : cookies)
            list << cookie.name();
        return list;
    };
    QtJar qt;
    // Qt's jar gets the same cookies, in the order SharedCookieJar keeps them, and walks the whole
    // list for each lookup.
    qt.setAllCookies(jar.cookies());
    // Names are compared as lists, so both which cookies are found and their order must match
    // Qt's.
    QCOMPARE(names(jar.cookiesForUrl(QUrl(url))), names(qt.cookiesForUrl(QUrl(url))));
}

PATENTDL_TEST_MAIN(CookieFileTest)
#include "tst_cookiefile.moc"
