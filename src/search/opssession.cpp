#include "search/opssession.h"

#include "net/requestdecorators.h"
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

void InstallOpsDownloadToken()
{
    SetRequestDecorator(QStringLiteral("ops-token"), [](QNetworkRequest &request) {
        if (!OpsCredentialsInForce().isComplete() || !IsUnderOpsBase(request.url()))
            return;
        OpsClient *client = SharedOpsClient();
        if (client->validToken().isEmpty())
            client->withToken(client, [](const QString &, const QString &) {});
        const QString token = client->unexpiredToken();
        if (token.isEmpty())
            return;
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    });
}

void PrepareOpsToken(QObject *context, std::function<void(const QString &error)> done)
{
    SharedOpsClient()->withToken(context, [done](const QString &, const QString &error) { done(error); });
}
