/*
 * Tests uXMLHTTP, a fetcher driven through Open_, SetRequestHeader, Send_ and Abort_, against a
 * local FixtureServer. Open_ checks the method and address and moves to ready state 1. Send_
 * starts the request and a poll that runs until a successful answer arrives; then OnDateArrived
 * fires once and the poll stops. A 404 reaches ready state 4 but keeps the poll running until
 * Abort_, which sets state and status back to 0. Each test gets its own network manager and server
 * from init, and cleanup deletes them.
 */
#include "net/xmlhttp.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

class XmlHttpTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void okAnswerArrivesOnce();
    void saveToFile_data();
    void saveToFile();
    void notFoundKeepsPollingUntilAbort();
    void sendWithoutOpenSendsNothing();
    void methodAndHeadersAsSent();
    void openRefusesAddressesAndMethods_data();
    void openRefusesAddressesAndMethods();
    void abortDuringSlowAnswer();
    void responseTextCharset_data();
    void responseTextCharset();

private:
    // Both are created in init and deleted in cleanup, so no test sees another test's replies or
    // recorded requests.
    QNetworkAccessManager *m_manager = nullptr;
    FixtureServer *m_server = nullptr;
};

void XmlHttpTest::init()
{
    m_manager = new QNetworkAccessManager(this);
    m_server = new FixtureServer(this);
}

void XmlHttpTest::cleanup()
{
    delete m_server;
    delete m_manager;
}

void XmlHttpTest::okAnswerArrivesOnce()
{
    FixtureServer::Reply reply = FixtureServer::ok("2.1.0", "text/plain");
    reply.headers.append(qMakePair(QByteArray("X-Build"), QByteArray("7")));
    m_server->setReply("/newver.txt", reply);
    uXMLHTTP fetcher(nullptr, m_manager);
    QSignalSpy arrived(&fetcher, &uXMLHTTP::OnDateArrived);
    QVERIFY(fetcher.Open_(QStringLiteral("GET"), m_server->url("/newver.txt")));
    // Open_ alone reaches ready state 1 and leaves DownOK false until an answer is in.
    QCOMPARE(fetcher.ReadyState(), 1);
    QVERIFY(!fetcher.DownOK());
    fetcher.Send_();
    // Polling starts with Send_ and stops at the single OnDateArrived.
    QVERIFY(fetcher.isPolling());
    QTRY_COMPARE(arrived.count(), 1);
    QVERIFY(!fetcher.isPolling());
    QVERIFY(fetcher.DownOK());
    QCOMPARE(fetcher.ReadyState(), 4);
    QCOMPARE(fetcher.Status(), 200);
    QCOMPARE(fetcher.StatusText(), QStringLiteral("OK"));
    QCOMPARE(fetcher.ResponseText(), QStringLiteral("2.1.0"));
    QCOMPARE(fetcher.ResponseBody(), QByteArray("2.1.0"));
    // Header lookup ignores case: the lower-case name finds X-Build.
    QCOMPARE(fetcher.GetResponseHeader(QStringLiteral("x-build")), QStringLiteral("7"));
    // All headers come back as "Name: value" lines, each ending in CRLF.
    QVERIFY(fetcher.GetAllResponseHeaders().contains(QStringLiteral("X-Build: 7\r\n")));

    // A new Open_ starts over.
    QVERIFY(fetcher.Open_(QStringLiteral("GET"), m_server->url("/newver.txt")));
    // Opening again clears DownOK, the status and the text from the last answer.
    QVERIFY(!fetcher.DownOK());
    QCOMPARE(fetcher.Status(), 0);
    QCOMPARE(fetcher.ResponseText(), QString());
}

void XmlHttpTest::saveToFile_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("fileBefore");
    // An empty expectation means there must be no file at the path after the answer.
    QTest::addColumn<QByteArray>("fileAfter"); // empty: no file
    // The explicit length of 11 keeps the embedded NUL and the bytes after it; the CR, LF and 0xff
    // bytes check that the body is written byte for byte.
    const QByteArray binary("%PDF\r\n\0\x01\xff\n\r", 11);
    QTest::newRow("body written unchanged") << binary << false << binary;
    QTest::newRow("existing file replaced") << binary << true << binary;
    QTest::newRow("empty body: no file written") << QByteArray() << false << QByteArray();
    // An empty body writes nothing, so an existing file keeps its old contents.
    QTest::newRow("empty body: existing file left") << QByteArray() << true << QByteArray("old contents");
}

void XmlHttpTest::saveToFile()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, fileBefore);
    QFETCH(QByteArray, fileAfter);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("answer.bin"));
    if (fileBefore) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    m_server->setReply("/file", FixtureServer::ok(body));
    uXMLHTTP fetcher(nullptr, m_manager);
    QSignalSpy arrived(&fetcher, &uXMLHTTP::OnDateArrived);
    // The third argument to Open_ is the path the body is saved to.
    QVERIFY(fetcher.Open_(QStringLiteral("GET"), m_server->url("/file"), path));
    fetcher.Send_();
    QTRY_COMPARE(arrived.count(), 1);
    QFile saved(path);
    // Whether the file exists must match whether any bytes are expected; its contents are checked
    // only when it is there.
    QCOMPARE(saved.exists(), !fileAfter.isEmpty());
    if (saved.exists()) {
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), fileAfter);
    }
}

void XmlHttpTest::notFoundKeepsPollingUntilAbort()
{
    uXMLHTTP fetcher(nullptr, m_manager);
    QSignalSpy arrived(&fetcher, &uXMLHTTP::OnDateArrived);
    QSignalSpy changes(&fetcher, &uXMLHTTP::OnReadyStateChange);
    QVERIFY(fetcher.Open_(QStringLiteral("GET"), m_server->url("/missing")));
    fetcher.Send_();
    // A 404 still completes the exchange: ready state 4, with the status and status text filled
    // in.
    QTRY_COMPARE(fetcher.ReadyState(), 4);
    QCOMPARE(fetcher.Status(), 404);
    QCOMPARE(fetcher.StatusText(), QStringLiteral("Not Found"));
    const int seen = int(changes.count());
    // Three more ready-state changes after the answer show the poll still running on the failed
    // answer.
    QTRY_VERIFY(changes.count() >= seen + 3);
    QVERIFY(fetcher.isPolling());
    // A failed answer never raises OnDateArrived and leaves DownOK false.
    QCOMPARE(arrived.count(), 0);
    QVERIFY(!fetcher.DownOK());
    // Abort_ stops that poll and also sets the ready state and status back to 0.
    fetcher.Abort_();
    QVERIFY(!fetcher.isPolling());
    QCOMPARE(fetcher.ReadyState(), 0);
    QCOMPARE(fetcher.Status(), 0);
    QCOMPARE(arrived.count(), 0);
}

void XmlHttpTest::sendWithoutOpenSendsNothing()
{
    m_server->setReply("/first", FixtureServer::ok("one"));
    m_server->setReply("/second", FixtureServer::ok("two"));
    uXMLHTTP fetcher(nullptr, m_manager);
    QSignalSpy arrived(&fetcher, &uXMLHTTP::OnDateArrived);
    // Send_ without Open_ starts no poll and leaves the ready state at 0.
    fetcher.Send_();
    QVERIFY(!fetcher.isPolling());
    QCOMPARE(fetcher.ReadyState(), 0);

    // A refused Open_ leaves nothing to send either.
    QVERIFY(!fetcher.Open_(QStringLiteral("GET"), QStringLiteral("ftp://127.0.0.1/first")));
    fetcher.Send_();
    QVERIFY(!fetcher.isPolling());

    // The server sees only the request that was opened properly.
    QVERIFY(fetcher.Open_(QStringLiteral("GET"), m_server->url("/second")));
    fetcher.Send_();
    // A repeated Send_ of a request already sent adds no second request, so the server records
    // exactly one.
    fetcher.Send_(); // a second send of the same request is ignored
    QTRY_COMPARE(arrived.count(), 1);
    QCOMPARE(m_server->requests().size(), 1);
    QVERIFY(m_server->requests().constFirst().startsWith("GET /second "));
}

void XmlHttpTest::methodAndHeadersAsSent()
{
    m_server->setReply("/v", FixtureServer::ok("x"));
    uXMLHTTP fetcher(nullptr, m_manager);
    QSignalSpy arrived(&fetcher, &uXMLHTTP::OnDateArrived);
    // The method goes out upper-cased: "get" is sent as GET.
    QVERIFY(fetcher.Open_(QStringLiteral("get"), m_server->url("/v")));
    fetcher.SetRequestHeader(QStringLiteral("X-Asked-By"), QStringLiteral("launcher"));
    fetcher.Send_();
    // A header set after Send_ is not added to the request already sent.
    fetcher.SetRequestHeader(QStringLiteral("X-Too-Late"), QStringLiteral("1"));
    QTRY_COMPARE(arrived.count(), 1);
    const QByteArray request = m_server->requests().value(0);
    QVERIFY2(request.startsWith("GET /v HTTP/1.1"), request.constData());
    QVERIFY(request.contains("\r\nX-Asked-By: launcher"));
    QVERIFY(!request.contains("X-Too-Late"));
}

void XmlHttpTest::openRefusesAddressesAndMethods_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("address");
    // File and ftp addresses, and an http address with no host, are all refused.
    QTest::newRow("file address") << "GET"
                                  << "file:///etc/hostname";
    QTest::newRow("ftp address") << "GET"
                                 << "ftp://127.0.0.1/x";
    QTest::newRow("no host") << "GET"
                             << "http:///x";
    // An empty method or one with a space is refused, and so is CONNECT, here written in lower
    // case.
    QTest::newRow("empty method") << ""
                                  << "http://127.0.0.1/x";
    QTest::newRow("method with a space") << "GE T"
                                         << "http://127.0.0.1/x";
    QTest::newRow("CONNECT") << "connect"
                             << "http://127.0.0.1/x";
}

void XmlHttpTest::openRefusesAddressesAndMethods()
{
    QFETCH(QString, method);
    QFETCH(QString, address);
    uXMLHTTP fetcher(nullptr, m_manager);
    QVERIFY(!fetcher.Open_(method, address));
    // A refused Open_ leaves the fetcher at ready state 0.
    QCOMPARE(fetcher.ReadyState(), 0);
}

void XmlHttpTest::abortDuringSlowAnswer()
{
    FixtureServer::Reply slow = FixtureServer::ok(QByteArray(4096, 'a'));
    // The 4096-byte body stops after its first 100 bytes, which keeps the request open with only
    // part of the body read.
    slow.stallAfter = 100;
    m_server->setReply("/slow", slow);
    uXMLHTTP fetcher(nullptr, m_manager);
    QSignalSpy arrived(&fetcher, &uXMLHTTP::OnDateArrived);
    QVERIFY(fetcher.Open_(QStringLiteral("GET"), m_server->url("/slow")));
    fetcher.Send_();
    // Ready state 3 with status 200 means the status line is in and the body is still arriving.
    QTRY_COMPARE(fetcher.ReadyState(), 3);
    QCOMPARE(fetcher.Status(), 200);
    fetcher.Abort_();
    QVERIFY(!fetcher.isPolling());
    QCOMPARE(fetcher.ReadyState(), 0);
    // Abort_ drops the partial body as well as the state.
    QVERIFY(fetcher.ResponseBody().isEmpty());
    // Reopened, the same fetcher goes on working.
    m_server->setReply("/fast", FixtureServer::ok("done"));
    // The same fetcher can be opened and sent again after an abort.
    QVERIFY(fetcher.Open_(QStringLiteral("GET"), m_server->url("/fast")));
    fetcher.Send_();
    QTRY_COMPARE(arrived.count(), 1);
    QCOMPARE(fetcher.ResponseText(), QStringLiteral("done"));
}

void XmlHttpTest::responseTextCharset_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    const QString version = QStringLiteral("版本2.0");
    // With no charset parameter the body is read as UTF-8.
    QTest::newRow("no charset: UTF-8") << QByteArray("text/plain") << version.toUtf8() << version;
    QTest::newRow("UTF-8 with a byte order mark")
        << QByteArray("text/plain") << ("\xEF\xBB\xBF" + version.toUtf8()) << version;
    QTest::newRow("declared ISO-8859-1") << QByteArray("text/plain; charset=ISO-8859-1") << QByteArray("caf\xe9")
                                         << QStringLiteral("café");
    // The body declared as GBK must give the same text as the UTF-8 rows.
    QTest::newRow("declared GBK") << QByteArray("text/plain; charset=GBK")
                                  << QByteArray("\xb0\xe6\xb1\xbe"
                                                "2.0")
                                  << version;
    // The quotes around the charset value are removed before the name is looked up.
    QTest::newRow("declared in quotes") << QByteArray("text/plain; charset=\"utf-8\"") << version.toUtf8() << version;
    // An unknown charset name falls back to UTF-8 instead of failing.
    QTest::newRow("unknown charset: UTF-8")
        << QByteArray("text/plain; charset=x-nothing") << version.toUtf8() << version;
}

void XmlHttpTest::responseTextCharset()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    m_server->setReply("/t", FixtureServer::ok(body, contentType));
    uXMLHTTP fetcher(nullptr, m_manager);
    QSignalSpy arrived(&fetcher, &uXMLHTTP::OnDateArrived);
    QVERIFY(fetcher.Open_(QStringLiteral("GET"), m_server->url("/t")));
    fetcher.Send_();
    QTRY_COMPARE(arrived.count(), 1);
    QCOMPARE(fetcher.ResponseText(), text);
}

PATENTDL_TEST_MAIN(XmlHttpTest)
#include "tst_xmlhttp.moc"
