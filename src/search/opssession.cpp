#include "search/opssession.h"

#include "search/searchhost.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

namespace {
OpsCredentials &runCredentials()
{
    static OpsCredentials credentials;
    return credentials;
}

struct Shared
{
    QPointer<OpsClient> client;
    QString base;
    OpsCredentials credentials;
};

Shared &shared()
{
    static Shared s;
    return s;
}
}

OpsCredentials OpsCredentialsInForce()
{
    return runCredentials();
}

void SetOpsCredentialsForRun(const OpsCredentials &credentials)
{
    runCredentials() = credentials;
}

bool TakeOpsCredentialsFromEnvironment()
{
    const OpsCredentials credentials{qEnvironmentVariable("PATENTDL_OPS_KEY"), qEnvironmentVariable("PATENTDL_OPS_SECRET")};
    if (!credentials.isComplete())
        return false;
    SetOpsCredentialsForRun(credentials);
    return true;
}

bool IsUnderOpsBase(const QUrl &address)
{
    return address.toString().startsWith(OpsServiceHost() + QLatin1Char('/'));
}

OpsClient *SharedOpsClient()
{
    Shared &s = shared();
    const QString base = OpsServiceHost();
    const OpsCredentials credentials = OpsCredentialsInForce();
    if (s.client && s.base == base && s.credentials.key == credentials.key && s.credentials.secret == credentials.secret)
        return s.client;
    if (s.client)
        s.client->parent()->deleteLater(); // its network manager, which owns it
    // Lives as long as the application; its network manager goes with it.
    auto *network = new QNetworkAccessManager(QCoreApplication::instance());
    s.client = new OpsClient(network, base, credentials, network);
    s.base = base;
    s.credentials = credentials;
    return s.client;
}

// Asked for every waiting row the dispatcher looks at: a prefix test only.
bool IsOpsAddress(const QUrl &address)
{
    return OpsCredentialsInForce().isComplete() && IsUnderOpsBase(address);
}

SourceRules OpsRequestRules()
{
    SourceRules rules;
    rules.name = QStringLiteral("ops");
    rules.owns = IsOpsAddress;
    // No request under the base leaves without a token: while none is valid
    // it waits, every waiting request on the one renewal in flight.
    rules.sendGate = [](const QUrl &, QObject *context, Proceed proceed) {
        OpsClient *client = SharedOpsClient();
        if (!client->validToken().isEmpty())
            return false;
        client->withToken(context, [proceed](const QString &, const QString &error) { proceed(error); });
        return true;
    };
    rules.decorate = [](QNetworkRequest &request) {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        const QString token = SharedOpsClient()->unexpiredToken();
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    };
    // The service's expired-token fault renews the token and sends the
    // request again; any other refusal fails the row.
    rules.errorAnswer.judge = [](const QNetworkRequest &sent, int status, const QByteArray &bodyStart) {
        OpsAnswer answer;
        answer.status = status;
        answer.body = bodyStart;
        if (!OpsClient::IsInvalidTokenAnswer(answer))
            return ErrorVerdict::Fail;
        // Requests refused with one token share its renewal.
        OpsClient *client = SharedOpsClient();
        if (sent.rawHeader("Authorization") == "Bearer " + client->unexpiredToken().toUtf8())
            client->invalidateToken();
        return ErrorVerdict::Repeat;
    };
    return rules;
}

void PrepareOpsToken(QObject *context, std::function<void(const QString &error)> done)
{
    SharedOpsClient()->withToken(context, [done](const QString &, const QString &error) { done(error); });
}
