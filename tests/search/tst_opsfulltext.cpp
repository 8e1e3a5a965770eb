/*
 * Tests fetching a publication's claims and description from a local fixture server standing in
 * for the full-text services, and writing them to a JSON file. Each test row sets the fixture's
 * answers for the full-text inquiry, the claims and the description; FetchOpsFullText asks the
 * inquiry first and then the offered parts, and its text is encoded and compared, one compact
 * string per part. A separate test writes a PatentFullText to disk and reads it back. The client
 * gets a token from the fixture before every other request, so init sets that answer first.
 */
#include "record/patentfulltextfile.h"
#include "search/opsanalysis.h"
#include "search/opsclient.h"
#include "search/opsfulltext.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

// The claims and description of a publication from the full-text services:
// what the inquiry offers, each answer's shapes, and the file they make.
class OpsFullTextTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answersGiveTheFilesKeys_data();
    void answersGiveTheFilesKeys();
    void fileIsWrittenWhole();

private:
    // Created in init and destroyed in cleanup for each test row, so no answers set by one row
    // remain for the next.
    std::unique_ptr<FixtureServer> m_ops;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<OpsClient> m_client;
};

namespace {
// The document's route on the fixture server; the inquiry, claims and description paths are this
// plus "fulltext", "claims" or "description".
const QByteArray Path = "/3.2/rest-services/published-data/publication/docdb/EP.1000003.A1/";

QByteArray inquiry(const QByteArray &instances)
{
    return "<?xml version=\"1.0\"?><ops:world-patent-data xmlns:ops=\"http://ops.epo.org\"><ops:fulltext-inquiry>"
           "<ops:inquiry-result>"
        + instances + "</ops:inquiry-result></ops:fulltext-inquiry></ops:world-patent-data>";
}

QByteArray instance(const QByteArray &desc)
{
    // Each instance offers the text-only format; only its desc names the part offered.
    return "<ops:fulltext-instance desc=\"" + desc
        + "\"><ops:fulltext-format>text-only</ops:fulltext-format></ops:fulltext-instance>";
}

QByteArray document(const QByteArray &inside)
{
    return "<?xml version=\"1.0\"?><ops:world-patent-data xmlns:ops=\"http://ops.epo.org\" xmlns=\"http://www.epo.org/exchange\">"
           "<ftxt:fulltext-documents xmlns:ftxt=\"http://www.epo.org/fulltext\"><ftxt:fulltext-document>"
        + inside + "</ftxt:fulltext-document></ftxt:fulltext-documents></ops:world-patent-data>";
}

// The parts as the file writes them, compact: "EN:first|second;DE:erste".
QString partsText(const QJsonValue &value)
{
    // Each part becomes "LANG:" and its texts joined by '|'; parts are joined by ';'. A missing or
    // empty array gives an empty string, which the rows use for "no part".
    QStringList parts;
    for (const QJsonValue &part : value.toArray()) {
        QStringList texts;
        for (const QJsonValue &text : part.toObject().value(QLatin1String("texts")).toArray())
            texts.append(text.toString());
        parts.append(part.toObject().value(QLatin1String("lang")).toString() + QLatin1Char(':')
                     + texts.join(QLatin1Char('|')));
    }
    return parts.join(QLatin1Char(';'));
}
}

void OpsFullTextTest::init()
{
    m_ops = std::make_unique<FixtureServer>();
    m_ops->setReply("/3.2/auth/accesstoken",
                    FixtureServer::ok("{\"token_type\":\"BearerToken\",\"access_token\":\"tok\",\"expires_in\":1200}",
                                      "application/json"));
    m_network = std::make_unique<QNetworkAccessManager>();
    // The client is handed a raw pointer to the network manager and the fixture's base, so the
    // manager must outlive the client.
    m_client = std::make_unique<OpsClient>(m_network.get(), m_ops->url("/3.2"),
                                           OpsCredentials{QStringLiteral("k"), QStringLiteral("s")});
}

void OpsFullTextTest::cleanup()
{
    // The client goes first because it points at the network manager and talks to the fixture
    // server.
    m_client.reset();
    m_network.reset();
    m_ops.reset();
}

void OpsFullTextTest::answersGiveTheFilesKeys_data()
{
    QTest::addColumn<QByteArray>("offered");     // the inquiry's answer; empty: 404
    QTest::addColumn<QByteArray>("claims");      // empty: 404
    QTest::addColumn<QByteArray>("description"); // empty: 404
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("wantClaims");
    QTest::addColumn<QString>("wantDescription");

    // The inquiry lists description before claims; the order in the file does not depend on it.
    const QByteArray both = inquiry(instance("description") + instance("claims"));
    // The second claim is split over two claim-text elements with a newline and indent inside the
    // second text.
    const QByteArray claims = document(
        "<claims lang=\"EN\"><claim><claim-text>1. A clamp.</claim-text></claim>"
        "<claim><claim-text>2. The clamp of claim 1,</claim-text><claim-text>wherein it is\n  steel.</claim-text></claim></claims>");
    // Inline markup is removed and a paragraph holding only a space is dropped.
    const QByteArray description = document(
        "<description lang=\"EN\"><p num=\"0001\">The <b>invention</b> relates to clamps.</p>"
        "<p num=\"0002\"> </p><p num=\"0003\">Second paragraph.</p></description>");
    QTest::newRow("claims only") << inquiry(instance("claims")) << claims << QByteArray() << false
                                 << "EN:1. A clamp.|2. The clamp of claim 1,\nwherein it is steel."
                                 << "";
    QTest::newRow("description only") << inquiry(instance("description")) << QByteArray() << description << false << ""
                                      << "EN:The invention relates to clamps.|Second paragraph.";
    QTest::newRow("both") << both << claims << description << false
                          << "EN:1. A clamp.|2. The clamp of claim 1,\nwherein it is steel."
                          << "EN:The invention relates to clamps.|Second paragraph.";
    QTest::newRow("two languages")
        << inquiry(instance("claims"))
        << document("<claims lang=\"EN\"><claim><claim-text>1. A clamp.</claim-text></claim></claims>"
                    "<claims lang=\"DE\"><claim><claim-text>1. Eine Klemme.</claim-text></claim></claims>")
        << QByteArray() << false << "EN:1. A clamp.;DE:1. Eine Klemme."
        << "";
    // One claim element holds every claim: a text starting "2." or "3)" begins a new claim, while
    // "a jaw; and" stays with claim 1 after a newline.
    QTest::newRow("all claims in one <claim>")
        << inquiry(instance("claims"))
        << document(
               "<claims lang=\"EN\"><claim><claim-text>1. A clamp comprising:</claim-text><claim-text>a jaw; and</claim-text>"
               "<claim-text>2. The clamp of claim 1.</claim-text><claim-text>3) The clamp of claim 2.</claim-text></claim></claims>")
        << QByteArray() << false
        << "EN:1. A clamp comprising:\na jaw; and|2. The clamp of claim 1.|3) The clamp of claim 2."
        << "";
    QTest::newRow("none offered") << inquiry(QByteArray()) << QByteArray() << QByteArray() << false << ""
                                  << "";
    // A 404 on the inquiry means nothing is offered; that is no failure, and the number is still
    // written.
    QTest::newRow("inquiry 404: none") << QByteArray() << QByteArray() << QByteArray() << false << ""
                                       << "";
    // The claims are offered but their route answers 404: the claims stay empty and the
    // description is still kept, with no failure.
    QTest::newRow("offered, then 404") << both << QByteArray() << description << false << ""
                                       << "EN:The invention relates to clamps.|Second paragraph.";
    // An inquiry that is not XML, claims that are not XML, or claims XML without a claims element
    // each fail the whole fetch, leaving the number and both parts empty.
    QTest::newRow("inquiry not XML") << QByteArray("<html><body>busy") << claims << description << true << ""
                                     << "";
    QTest::newRow("claims not XML") << both << QByteArray("{\"claims\": []}") << description << true << ""
                                    << "";
    QTest::newRow("no claims element") << both << document("<abstract><p>x</p></abstract>") << description << true << ""
                                       << "";
}

void OpsFullTextTest::answersGiveTheFilesKeys()
{
    QFETCH(QByteArray, offered);
    QFETCH(QByteArray, claims);
    QFETCH(QByteArray, description);
    QFETCH(bool, failed);
    QFETCH(QString, wantClaims);
    QFETCH(QString, wantDescription);

    // A row's empty body sets no reply, so the fixture answers that route with 404.
    for (const auto &[what, body] :
         {std::pair{"fulltext", offered}, {"claims", claims}, {"description", description}}) {
        if (!body.isEmpty())
            m_ops->setReply(Path + what, FixtureServer::ok(body, "application/xml"));
    }
    const OpsFullTextFetch fetched = FetchOpsFullText(
        *m_client, OpsDocId{QStringLiteral("EP"), QStringLiteral("1000003"), QStringLiteral("A1")}, 5000);
    QCOMPARE(fetched.failed, failed);
    // An error text is set exactly when the fetch failed.
    QCOMPARE(fetched.error.isEmpty(), !failed);
    const QJsonObject file = QJsonDocument::fromJson(EncodePatentFullText(fetched.text)).object();
    // The number is written without dots from the requested id, but only when the fetch did not
    // fail.
    QCOMPARE(file.value(QLatin1String("number")).toString(), failed ? QString() : QStringLiteral("EP1000003A1"));
    QCOMPARE(partsText(file.value(QLatin1String("claims"))), wantClaims);
    QCOMPARE(partsText(file.value(QLatin1String("description"))), wantDescription);
}

void OpsFullTextTest::fileIsWrittenWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PatentFullText text;
    text.number = QStringLiteral("EP1000003A1");
    // The quotes, the dash and the umlaut check that escaping and UTF-8 survive the round trip
    // through the file.
    text.claims = {{QStringLiteral("EN"), {QStringLiteral("1. Ein \"Zitat\" – ünd mehr.")}}};
    // The path is the folder, the given name and the ".fulltext.json" suffix.
    const QString path = PatentFullTextPath(dir.path(), QStringLiteral("Klemme-EP1000003A1"));
    QVERIFY(path.endsWith(QLatin1String("/Klemme-EP1000003A1.fulltext.json")));
    // An empty string from WritePatentFullText means success; otherwise it holds the reason.
    QVERIFY(WritePatentFullText(path, text).isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(partsText(object.value(QLatin1String("claims"))), QStringLiteral("EN:1. Ein \"Zitat\" – ünd mehr."));
    // A part with no text is written as an empty array, not left out.
    QCOMPARE(object.value(QLatin1String("description")).toArray().size(), 0);
    // A folder that is no folder: the reason, and nothing half-written.
    QVERIFY(!WritePatentFullText(dir.filePath(QStringLiteral("missing/x.fulltext.json")), text).isEmpty());
}

PATENTDL_TEST_MAIN(OpsFullTextTest)
#include "tst_opsfulltext.moc"
