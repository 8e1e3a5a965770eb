#include "search/opsconnection.h"

#include "search/opsquota.h"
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
    const OpsCredentials credentials{qEnvironmentVariable("PATENTDL_OPS_KEY"),
                                     qEnvironmentVariable("PATENTDL_OPS_SECRET")};
    if (!credentials.isComplete())
        return false;
    SetOpsCredentialsForRun(credentials);
    return true;
}

bool IsUnderOpsBase(const QUrl &address)
{
    return address.toString().startsWith(OpsServiceHost() + QLatin1Char('/'));
}

namespace {
// What every answer of the service tells: the pacing its lights, the meter
// what the account has spent.
void NoteOpsAnswer(OpsServicePacing *pacing, OpsQuotaMeter *meter, int status, const OpsServicePacing::HeaderOf &header)
{
    if (pacing)
        pacing->noteAnswer(status, header);
    if (meter)
        meter->observe(header);
}
}

OpsClient *OpsConnection::client()
{
    const QString base = OpsServiceHost();
    const OpsCredentials credentials = OpsCredentialsInForce();
    if (m_client && m_base == base && m_credentials.key == credentials.key
        && m_credentials.secret == credentials.secret)
        return m_client;
    if (m_client)
        m_client->parent()->deleteLater(); // its network manager, which owns it
    // Lives as long as the application; its network manager goes with it.
    auto *network = new QNetworkAccessManager(QCoreApplication::instance());
    m_client = new OpsClient(network, base, credentials, network);
    auto *pacing = new OpsServicePacing(network);
    m_client->setPacing(pacing);
    QObject::connect(pacing, &OpsServicePacing::waitTextChanged, pacing,
                     [listeners = m_waitListeners](const QString &text) {
                         for (const auto &listener : *listeners)
                             listener(text);
                     });
    m_base = base;
    m_credentials = credentials;
    // The client's own answers count as the downloads' do. The client may
    // outlive this object; what it tells goes to what is still there.
    m_client->setAnswerObserver([pacing = QPointer<OpsServicePacing>(pacing),
                                 meter = m_quota](const OpsAnswer &answer) {
        NoteOpsAnswer(pacing, *meter, answer.status, [&answer](const QByteArray &name) { return answer.header(name); });
    });
    return m_client;
}

void OpsConnection::noteAnswer(int status, const OpsServicePacing::HeaderOf &header)
{
    NoteOpsAnswer(&pacing(), *m_quota, status, header);
}

void OpsConnection::setQuotaMeter(OpsQuotaMeter *meter)
{
    *m_quota = meter;
}

OpsQuotaMeter *OpsConnection::quotaMeter() const
{
    return *m_quota;
}

void OpsConnection::onWaitText(std::function<void(const QString &text)> listener)
{
    m_waitListeners->append(std::move(listener));
}

// Asked for every waiting row the dispatcher looks at: a prefix test only.
bool IsOpsAddress(const QUrl &address)
{
    return OpsCredentialsInForce().isComplete() && IsUnderOpsBase(address);
}

SourceRules OpsRequestRules(OpsConnection &ops)
{
    SourceRules rules;
    rules.name = QStringLiteral("ops");
    rules.owns = IsOpsAddress;
    // No request under the base leaves without a token: while none is valid
    // it waits, every waiting request on the one renewal in flight.
    rules.sendGate = [&ops](const QUrl &, QObject *context, Proceed proceed) {
        OpsClient *client = ops.client();
        if (!client->validToken().isEmpty())
            return false;
        client->withToken(context, [proceed](const QString &, const QString &error) { proceed(error); });
        return true;
    };
    rules.decorate = [&ops](QNetworkRequest &request) {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        const QString token = ops.client()->unexpiredToken();
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    };
    // The service's expired-token fault renews the token and sends the
    // request again; any other refusal fails the row.
    rules.errorAnswer.judge = [&ops](const QNetworkRequest &sent, int status, const QByteArray &bodyStart) {
        OpsAnswer answer;
        answer.status = status;
        answer.body = bodyStart;
        if (!OpsClient::IsInvalidTokenAnswer(answer))
            return ErrorVerdict::Fail;
        // Requests refused with one token share its renewal.
        OpsClient *client = ops.client();
        if (sent.rawHeader("Authorization") == "Bearer " + client->unexpiredToken().toUtf8())
            client->invalidateToken();
        return ErrorVerdict::Repeat;
    };
    return rules;
}

void PrepareOpsToken(OpsConnection &ops, QObject *context, std::function<void(const QString &error)> done)
{
    ops.client()->withToken(context, [done](const QString &, const QString &error) { done(error); });
}
