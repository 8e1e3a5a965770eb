#include "search/opssession.h"

#include "search/searchhost.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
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

OpsClient *SharedOpsClient()
{
    Shared &s = shared();
    const QString base = OpsServiceHost();
    const OpsCredentials credentials = OpsCredentialsInForce();
    if (s.client && s.base == base && s.credentials.key == credentials.key && s.credentials.secret == credentials.secret)
        return s.client;
    if (s.client)
        s.client->deleteLater();
    // Lives as long as the application; its network manager goes with it.
    auto *network = new QNetworkAccessManager(QCoreApplication::instance());
    s.client = new OpsClient(network, base, credentials, network);
    s.base = base;
    s.credentials = credentials;
    return s.client;
}
