#pragma once

#include "net/sourcerules.h"
#include "search/opsclient.h"
#include "search/opsservicepacing.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class OpsQuotaMeter;
class QUrl;

// The Open Patent Services client of a run, made on first use against
// OpsServiceHost() with the credentials in force, and made anew when either
// changes. The composition root holds the program's one; the analysis and
// the downloads ask that same client for the token.
// Its pacing (one per service and account, made anew with the client) is the
// one every request of the client and every OPS download waits for.
class OpsConnection final
{
public:
    OpsClient *client();
    // The meter every answer of the connection's client and of the OPS rows
    // feeds (null: none); the composition root sets the run's.
    void setQuotaMeter(OpsQuotaMeter *meter);
    OpsQuotaMeter *quotaMeter() const;
    OpsServicePacing &pacing() { return *client()->pacing(); }
    // An answer of the service to a request the client did not send (an OPS
    // download): the pacing and the meter hear it as they hear the client's.
    void noteAnswer(int status, const OpsServicePacing::HeaderOf &header);
    // Told whenever a request of the connection starts or ends a wait
    // (OpsServicePacing::waitText()), whichever client is in force.
    void onWaitText(std::function<void(const QString &text)> listener);

private:
    QPointer<OpsClient> m_client;
    // Shared with the clients' answer observers, which may outlive this object.
    std::shared_ptr<QPointer<OpsQuotaMeter>> m_quota = std::make_shared<QPointer<OpsQuotaMeter>>();
    // Shared with the pacings' connections, which may outlive this object.
    std::shared_ptr<QList<std::function<void(const QString &text)>>> m_waitListeners =
        std::make_shared<QList<std::function<void(const QString &text)>>>();
    QString m_base;
    OpsCredentials m_credentials;
};

// True when the address lies under the OPS base in force ("{base}/...",
// decided by that prefix, not by host).
bool IsUnderOpsBase(const QUrl &address);

// The credentials in force: those given for this run (the account dialog or
// PATENTDL_OPS_KEY / PATENTDL_OPS_SECRET), else none.
OpsCredentials OpsCredentialsInForce();
void SetOpsCredentialsForRun(const OpsCredentials &credentials);
// Reads PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET; false when either is missing.
bool TakeOpsCredentialsFromEnvironment();

// The addresses the OPS rules own: under the base ("{base}/...") while an
// account is in force.
bool IsOpsAddress(const QUrl &address);
// The OPS source's steps around the engines' requests: downloads of its
// addresses carry the bearer token and follow no redirect to another
// server; others are left alone. A token close to its end is renewed in
// the background. The pacing is added by AddOpsRules (opspacing.h).
SourceRules OpsRequestRules(OpsConnection &ops);
// Gets a token now unless one is held; done(error) with an empty error on success.
void PrepareOpsToken(OpsConnection &ops, QObject *context, std::function<void(const QString &error)> done);
