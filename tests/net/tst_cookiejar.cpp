/*
 * Checks the limits of SharedCookieJar and of the CookieIndex beneath it: how many cookies a
 * domain and the whole jar keep, which cookie goes when one is over, how much a request carries,
 * which cookies are refused and how address hosts match. Most tests feed cookies built by the
 * cookie helper into a fresh jar, then read back names through cookies() or cookiesForUrl. goneOf
 * turns what is left into the ordered list of missing names. evictionSpares drives CookieIndex
 * directly, giving each insert an origin and a time, so expiry and browser cookies can be tested.
 */
#include "net/cookieindex.h"
#include "net/sharedcookiejar.h"
#include "support/testmain.h"

#include <QDateTime>
#include <QSet>
#include <QSignalSpy>
#include <QUrl>

namespace {
// Builds a cookie with no expiry, so it never lapses. The value defaults to "v".
QNetworkCookie cookie(const QByteArray &name, const QString &domain, const QString &path, const QByteArray &value = "v")
{
    QNetworkCookie made(name, value);
    made.setDomain(domain);
    made.setPath(path);
    return made;
}

QStringList namesOf(const QList<QNetworkCookie> &cookies)
{
    QStringList names;
    for (const QNetworkCookie &cookie : cookies)
        names.append(QString::fromLatin1(cookie.name()));
    return names;
}

// c0 ... c<count-1>, taken in turn, missing from what is left.
QStringList goneOf(int count, const QList<QNetworkCookie> &left)
{
    const QStringList present = namesOf(left);
    const QSet<QString> kept(present.cbegin(), present.cend());
    QStringList gone;
    // The names are listed in c0 to c<count-1> order, so the QStringList comparisons check order
    // as well as members.
    for (int i = 0; i < count; ++i) {
        if (!kept.contains(QStringLiteral("c%1").arg(i)))
            gone.append(QStringLiteral("c%1").arg(i));
    }
    return gone;
}
}

// The engines' shared cookie jar and its index: how many cookies they keep,
// which go when they are full, what a request carries, which cookies an
// address gets.
class CookieJarTest : public QObject
{
    Q_OBJECT
private slots:
    void boundsOfTheJar_data();
    void boundsOfTheJar();
    void evictionSpares_data();
    void evictionSpares();
    void aRequestCarriesWhatFits();
    void unsendableCookiesAreRefused_data();
    void unsendableCookiesAreRefused();
    void addressesMatchOnlyThemselves_data();
    void addressesMatchOnlyThemselves();
};

void CookieJarTest::boundsOfTheJar_data()
{
    // With 100 domains and 3000 cookies, each domain holds 30, under its 50. The 3,001st thus
    // tests the jar's total, not a domain's.
    QTest::addColumn<int>("domains");    // c<i> belongs to d<i % domains>.test, path /c<i>
    QTest::addColumn<int>("count");      // taken in turn
    QTest::addColumn<int>("valueBytes"); // of each value
    QTest::addColumn<int>("used");       // sent before the last is taken; -1: none
    QTest::addColumn<QStringList>("gone");

    QTest::newRow("50 of one domain: all kept") << 1 << 50 << 1 << -1 << QStringList{};
    QTest::newRow("a 51st of the domain: the least recently taken goes") << 1 << 51 << 1 << -1 << QStringList{"c0"};
    // used 0 sends c0 before c50 is taken. That makes c1 the least recently used, so c1 goes, not
    // c0.
    QTest::newRow("a 51st of the domain: the least recently sent goes") << 1 << 51 << 1 << 0 << QStringList{"c1"};
    QTest::newRow("3,000 over 100 domains: all kept") << 100 << 3000 << 1 << -1 << QStringList{};
    QTest::newRow("a 3,001st: the least recently used of all goes") << 100 << 3001 << 1 << 0 << QStringList{"c1"};
    // Name, value, domain and path: "c0", 4084 bytes, "d0.test", "/c0".
    QTest::newRow("a cookie of 4,096 bytes is kept") << 1 << 1 << 4084 << -1 << QStringList{};
    // One byte more than the row above makes 4,097 bytes, and the cookie is not kept at all.
    QTest::newRow("one of 4,097 bytes is not") << 1 << 1 << 4085 << -1 << QStringList{"c0"};
}

void CookieJarTest::boundsOfTheJar()
{
    QFETCH(int, domains);
    QFETCH(int, count);
    QFETCH(int, valueBytes);
    QFETCH(int, used);
    QFETCH(QStringList, gone);
    SharedCookieJar jar;
    const auto take = [&](int i) {
        jar.takeCookie(cookie("c" + QByteArray::number(i), QStringLiteral("d%1.test").arg(i % domains),
                              QStringLiteral("/c%1").arg(i), QByteArray(valueBytes, 'v')));
    };
    // Every cookie but the last goes in first, so the optional send falls just before the one that
    // passes a limit.
    for (int i = 0; i + 1 < count; ++i)
        take(i);
    if (used >= 0) {
        const QUrl url(QStringLiteral("http://d%1.test/c%2").arg(used % domains).arg(used));
        // Each cookie has its own path /c<i>, so only c<used> matches, and the lookup counts as
        // its use.
        QCOMPARE(namesOf(jar.cookiesForUrl(url)), QStringList{QStringLiteral("c%1").arg(used)});
    }
    take(count - 1);
    QCOMPARE(goneOf(count, jar.cookies()), gone);
}

void CookieJarTest::evictionSpares_data()
{
    QTest::addColumn<int>("domains");  // b<j> and c<i> belong to d<j or i % domains>.test
    QTest::addColumn<int>("browser");  // the browser profile's b<j>, first
    QTest::addColumn<int>("count");    // then c<i> from elsewhere, the last one 20 s later
    QTest::addColumn<int>("expiring"); // the c<i> that expires after 10 s; -1: none
    QTest::addColumn<QStringList>("gone");

    QTest::newRow("a full domain: its expired cookie goes before the least recently used")
        << 1 << 0 << 51 << 30 << QStringList{"c30"};
    QTest::newRow("a full jar: an expired cookie goes before the least recently used")
        << 100 << 0 << 3001 << 2000 << QStringList{"c2000"};
    // The 50 browser cookies of d0.test stay, and the 51 others are cut back to 50 by dropping c0.
    QTest::newRow("the browser's 50 of a domain stay, the others keep 50 beside them")
        << 1 << 50 << 51 << -1 << QStringList{"c0"};
    QTest::newRow("the browser's 500 do not count against the 3,000") << 100 << 500 << 3000 << -1 << QStringList{};
    QTest::newRow("nor do they go for a 3,001st") << 100 << 500 << 3001 << -1 << QStringList{"c0"};
}

void CookieJarTest::evictionSpares()
{
    QFETCH(int, domains);
    QFETCH(int, browser);
    QFETCH(int, count);
    QFETCH(int, expiring);
    QFETCH(QStringList, gone);
    CookieIndex index([](const QString &) { return false; });
    // A fixed start makes times exact. The expiring cookie lapses at start plus 10 s, and only the
    // last insert comes at start plus 20 s, when it has already lapsed.
    const QDateTime start(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    const auto domain = [&](int i) { return QStringLiteral("d%1.test").arg(i % domains); };
    for (int j = 0; j < browser; ++j) {
        const QNetworkCookie made = cookie("b" + QByteArray::number(j), domain(j), QStringLiteral("/b%1").arg(j));
        // Every insert must report Kept, even the one that pushes another cookie out.
        QCOMPARE(index.insert(made, CookieIndex::Origin::Browser, start), CookieIndex::Outcome::Kept);
    }
    for (int i = 0; i < count; ++i) {
        QNetworkCookie made = cookie("c" + QByteArray::number(i), domain(i), QStringLiteral("/c%1").arg(i));
        if (i == expiring)
            made.setExpirationDate(start.addSecs(10));
        const QDateTime now = i + 1 < count ? start : start.addSecs(20);
        QCOMPARE(index.insert(made, CookieIndex::Origin::Elsewhere, now), CookieIndex::Outcome::Kept);
    }
    const QList<QNetworkCookie> left = index.all();
    QCOMPARE(goneOf(count, left), gone);
    // Only the listed cookies are missing; every browser cookie is still there.
    QCOMPARE(left.size(), browser + count - gone.size());
}

// At most 8 KB of Cookie header: the cookies that fit, in Qt's order.
void CookieJarTest::aRequestCarriesWhatFits()
{
    SharedCookieJar jar;
    QStringList expected;
    // Eight cookies of 993 bytes with seven separators make 7958 bytes. A ninth would add 995 and
    // pass 8192, so c8 and c9 stay out.
    for (int i = 0; i < 10; ++i) {
        // "c0=" and 990 bytes: 993 bytes, and "; " between two.
        jar.takeCookie(cookie("c" + QByteArray::number(i), QStringLiteral("www.example.org"), QStringLiteral("/"),
                              QByteArray(990, 'v')));
        if (i < 8)
            expected.append(QStringLiteral("c%1").arg(i));
    }
    jar.takeCookie(cookie("tiny", QStringLiteral(".example.org"), QStringLiteral("/"), "1"));
    expected.append(QStringLiteral("tiny"));
    const QList<QNetworkCookie> sent = jar.cookiesForUrl(QUrl(QStringLiteral("http://www.example.org/a.pdf")));
    QCOMPARE(namesOf(sent), expected);
    QByteArray header;
    for (const QNetworkCookie &one : sent)
        header += (header.isEmpty() ? "" : "; ") + one.toRawForm(QNetworkCookie::NameAndValueOnly);
    // The header is rebuilt as a request joins it and measured against
    // CookieIndex::MaxHeaderBytes.
    QVERIFY2(header.size() <= CookieIndex::MaxHeaderBytes, QByteArray::number(header.size()));
}

void CookieJarTest::unsendableCookiesAreRefused_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("a bare CR in the value: a header line of its own")
        << QByteArray("sid") << QByteArray("abc\rX-Injected: yes");
    QTest::newRow("a line feed in the value") << QByteArray("sid") << QByteArray("abc\nX-Injected: yes");
    QTest::newRow("a semicolon in the value: another cookie") << QByteArray("sid") << QByteArray("v;other=1");
    QTest::newRow("a semicolon in the name") << QByteArray("other=1;sid") << QByteArray("v");
    QTest::newRow("an equals sign in the name") << QByteArray("other=1") << QByteArray("v");
}

// Whether a cookies file, the browser or a server's answer brings it.
void CookieJarTest::unsendableCookiesAreRefused()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    const QUrl url(QStringLiteral("http://127.0.0.1/a.pdf"));
    SharedCookieJar jar;
    QSignalSpy announced(&jar, &SharedCookieJar::answerCookies);
    const QNetworkCookie made = cookie(name, QStringLiteral("127.0.0.1"), QStringLiteral("/"), value);
    // The same cookie goes through all three ways in. None may keep it, announce it or send it.
    jar.takeCookie(made);
    jar.takeCookies({made});
    QVERIFY(!jar.setCookiesFromUrl({made}, url));
    QCOMPARE(announced.size(), 0);
    QCOMPARE(jar.cookies().size(), 0);
    QCOMPARE(jar.cookiesForUrl(url).size(), 0);
}

void CookieJarTest::addressesMatchOnlyThemselves_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("sent");

    QTest::newRow("the address's own") << "127.0.0.1"
                                       << "http://127.0.0.1/" << true;
    QTest::newRow("the address's own, dotted") << ".127.0.0.1"
                                               << "http://127.0.0.1/x" << true;
    QTest::newRow("another address's") << "127.0.0.1"
                                       << "http://127.0.0.2/" << false;
    QTest::newRow(".0.1 to 127.1.0.1") << ".0.1"
                                       << "http://127.1.0.1/" << false;
    QTest::newRow(".0.1 to 127.0.0.1") << ".0.1"
                                       << "http://127.0.0.1/" << false;
    QTest::newRow(".1 to 127.0.0.1") << ".1"
                                     << "http://127.0.0.1/" << false;
    QTest::newRow("IPv6: the address's own") << "::1"
                                             << "http://[::1]/" << true;
    // The same address written out in full must still match.
    QTest::newRow("IPv6: the address's own, spelt longer") << "0:0::1"
                                                           << "http://[0:0:0:0:0:0:0:1]/" << true;
    // A mapped IPv4 address is still an IPv6 literal, so ".0.1" must not match it as a suffix.
    QTest::newRow("IPv6: .0.1 to a mapped IPv4 address") << ".0.1"
                                                         << "http://[::ffff:127.0.0.1]/" << false;
    QTest::newRow("IPv6: .1 to a mapped IPv4 address") << ".1"
                                                       << "http://[::ffff:127.0.0.1]/" << false;
}

// An address literal has no parent domains: a cookie of ".0.1" is no
// cookie of 127.1.0.1.
void CookieJarTest::addressesMatchOnlyThemselves()
{
    QFETCH(QString, domain);
    QFETCH(QString, url);
    QFETCH(bool, sent);
    SharedCookieJar jar;
    jar.takeCookie(cookie("sid", domain, QStringLiteral("/")));
    QCOMPARE(jar.cookiesForUrl(QUrl(url)).size(), sent ? 1 : 0);
}

PATENTDL_TEST_MAIN(CookieJarTest)
#include "tst_cookiejar.moc"
