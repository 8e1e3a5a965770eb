/*
 * Gets a bearer token with the account's key and secret, and sends GET and POST requests under the
 * base with it. Callers that need a token while one is being fetched are queued in m_waiting and
 * all answered by finishToken. m_tokenRequested makes sure only one token request is in flight at
 * a time. A request goes through send, which checks the address and waits for the pacing, then
 * through sendWithToken, which gets the token and sends. Each reply gets a clock from
 * startAnswerClock and is read by answerOf. The answer observer sees the answer before the caller
 * does, and an invalid-token answer is sent again exactly once.
 */
#include "search/opsclient.h"

#include "base/loweredfortests.h"
#include "base/regularfile.h"
#include "net/boundedreply.h"
#include "net/networkpolicy.h"
#include "search/opsservicepacing.h"
#include "search/opsthrottling.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace {
// Set on a reply ended for want of an answer: the time it had.
const char *const AnswerTimeoutProperty = "opsAnswerTimeoutMs";
}

// Header names are compared without case, and the first matching pair wins; a header that is not
// present gives an empty array.
QByteArray OpsAnswer::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

OpsClient::OpsClient(QNetworkAccessManager *network, const QString &base, const OpsCredentials &credentials,
                     QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_base(base)
    , m_credentials(credentials)
    , m_now([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_answerTimeoutMs(int(LoweredForTests("OPS_ANSWER_MS", AnswerTimeoutMs)))
{
    while (m_base.endsWith(QLatin1Char('/')))
        m_base.chop(1);
}

QString OpsClient::wrongCredentialsText()
{
    return tr("OPS帐号验证失败，请检查消费者密钥(Key)和密码(Secret)！");
}

QString OpsClient::missingCredentialsText()
{
    return tr("没有设置OPS帐号，请先在“OPS帐号设置...”中填写密钥和密码！");
}

QString OpsClient::missingSecretText()
{
    return tr("没有找到OPS帐号的密码(Secret)，请在“OPS帐号设置...”中重新填写密码！");
}

QString OpsClient::connectionFailedText(const QString &detail)
{
    return tr("无法连接OPS服务：%1").arg(detail);
}

std::optional<OpsToken> ParseTokenAnswer(const QByteArray &body)
{
    const QJsonObject json = QJsonDocument::fromJson(body).object();
    const QString token = json.value(QLatin1String("access_token")).toString();
    // expires_in arrives as a text ("1199"), sometimes as a number.
    const QJsonValue expires = json.value(QLatin1String("expires_in"));
    // A text such as "1199" gives 1199.0. A missing or non-numeric value gives 0, which the test
    // below rejects; !(seconds > 0) also rejects NaN.
    const double seconds = expires.isString() ? expires.toString().toDouble() : expires.toDouble();
    if (token.isEmpty() || !(seconds > 0))
        return std::nullopt;
    return OpsToken{token, OpsClient::TokenLifetimeMs(seconds)};
}

QString OpsClient::answerTooLargeText(qint64 bound)
{
    return tr("OPS服务的应答过大(超过%1)，已放弃").arg(BoundSizeText(bound));
}

QString OpsClient::noAnswerText(int timeoutMs)
{
    return tr("OPS服务%1秒内没有应答").arg(QString::number(timeoutMs / 1000.0));
}

QString OpsClient::redirectedTokenText(const QString &host)
{
    return tr("令牌请求被重定向到%1").arg(host.isEmpty() ? tr("未知地址") : host);
}

// The clamp comes before the cast, so 1199.7 becomes 1199000, 0.5 becomes 1000 and 1e9 becomes
// 86400000.
qint64 OpsClient::TokenLifetimeMs(double seconds)
{
    // The service gives 20 minutes; an absurd answer is held to a day, and a
    // text that is no number never reaches here.
    return qint64(std::clamp(seconds, 1.0, double(LongestTokenLifetimeS))) * 1000;
}

QString OpsClient::validToken() const
{
    // The token stops counting as valid RenewMarginMs before it expires. With the expiry at T,
    // this returns empty from T-60000 onward, while unexpiredToken still returns the token until
    // T.
    if (m_token.isEmpty() || m_now() + RenewMarginMs >= m_expiresAtMs)
        return {};
    return m_token;
}

QString OpsClient::unexpiredToken() const
{
    if (m_token.isEmpty() || m_now() >= m_expiresAtMs)
        return {};
    return m_token;
}

void OpsClient::invalidateToken()
{
    m_token.clear();
    m_expiresAtMs = 0;
}

bool OpsClient::isUnderBase(const QUrl &address) const
{
    // This is a plain string prefix test. With the base ".../3.2", the address
    // ".../3.2/rest-services/x" passes, but ".../3.20/x" does not, because of the added slash.
    return address.toString().startsWith(m_base + QLatin1Char('/'));
}

bool OpsClient::IsInvalidTokenAnswer(const OpsAnswer &answer)
{
    return answer.status == 400 && answer.body.contains("invalid_access_token");
}

// With a valid token, done is called at once, before this returns. Otherwise the caller is queued,
// and only a caller arriving when no request is in flight starts one.
void OpsClient::withToken(QObject *context, TokenDone done)
{
    const QString token = validToken();
    if (!token.isEmpty()) {
        done(token, {});
        return;
    }
    m_waiting.append({QPointer<QObject>(context), std::move(done)});
    if (!m_tokenRequested)
        requestToken();
}

void OpsClient::requestToken()
{
    // Missing credentials fail every waiting caller without any network traffic. A blank key gives
    // the missing-account text; a key without a secret gives the missing-secret text.
    if (!m_credentials.isComplete()) {
        finishToken({}, m_credentials.key.trimmed().isEmpty() ? missingCredentialsText() : missingSecretText());
        return;
    }
    const QUrl address(m_base + QStringLiteral("/auth/accesstoken"));
    if (!DownloadAddress(address.toString()).isValid()) {
        finishToken({}, connectionFailedText(address.toString()));
        return;
    }
    // This is set only once a request really leaves. Every outcome goes through finishToken, which
    // clears it.
    m_tokenRequested = true;
    QNetworkRequest request = DownloadRequest(address, QString(), true);
    // The secret goes to this address and nowhere else: Qt would send the
    // Authorization header on to wherever a redirect points.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The key is trimmed but the secret is taken exactly as given.
    const QByteArray basic =
        (m_credentials.key.trimmed() + QLatin1Char(':') + m_credentials.secret).toUtf8().toBase64();
    request.setRawHeader("Authorization", "Basic " + basic);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    ++m_requests;
    QNetworkReply *reply = m_network->post(request, QByteArray("grant_type=client_credentials"));
    BoundReply(reply, TokenAnswerBytes);
    startAnswerClock(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const OpsAnswer answer = answerOf(reply, TokenAnswerBytes);
        // For a timeout, answerOf has already put noAnswerText into networkError, so that text is
        // passed on as it is. Any other network failure is wrapped in the connection text.
        if (answer.status == 0) {
            finishToken({},
                        reply->property(AnswerTimeoutProperty).isValid() ? answer.networkError
                                                                         : connectionFailedText(answer.networkError));
            return;
        }
        // Redirects are never followed here because of the manual policy; only the target's host,
        // resolved against the reply's URL, is reported.
        if (answer.status >= 300 && answer.status < 400) {
            const QUrl target = reply->url().resolved(QUrl(QString::fromUtf8(answer.header("Location"))));
            finishToken({}, connectionFailedText(redirectedTokenText(target.host())));
            return;
        }
        // The service's refusals of the credentials all give the same wrong-credentials text.
        if (answer.status == 400 || answer.status == 401 || answer.status == 403) {
            finishToken({}, wrongCredentialsText());
            return;
        }
        // Any other status, or a 200 whose body holds no usable token, is reported by its HTTP
        // status.
        const std::optional<OpsToken> token = answer.status == 200 ? ParseTokenAnswer(answer.body) : std::nullopt;
        if (!token) {
            finishToken({}, connectionFailedText(QStringLiteral("HTTP %1").arg(answer.status)));
            return;
        }
        m_token = token->token;
        // The expiry is counted from the moment the answer arrives, not from when the request was
        // sent.
        m_expiresAtMs = m_now() + token->lifetimeMs;
        finishToken(m_token, {});
    });
}

void OpsClient::finishToken(const QString &token, const QString &error)
{
    m_tokenRequested = false;
    // The list is taken out before any callback runs. A callback that calls withToken again
    // therefore lands in a fresh list and can start a new request, because m_tokenRequested is
    // already false. Callers whose context is gone are skipped.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &w : waiting) {
        if (w.first)
            w.second(token, error);
    }
}

void OpsClient::get(QObject *context, const QUrl &address, const QList<QPair<QByteArray, QByteArray>> &headers,
                    AnswerDone done, qint64 maxBytes)
{
    send(QPointer<QObject>(context), Call{"GET", address, headers, {}, {}, maxBytes}, std::move(done), false);
}

void OpsClient::post(QObject *context, const QUrl &address, const QList<QPair<QByteArray, QByteArray>> &headers,
                     const QByteArray &contentType, const QByteArray &body, AnswerDone done, qint64 maxBytes)
{
    send(QPointer<QObject>(context), Call{"POST", address, headers, contentType, body, maxBytes}, std::move(done),
         false);
}

QString OpsClient::weekQuotaSpentText()
{
    return QCoreApplication::translate("RowText", "OPS配额已用完");
}

void OpsClient::send(QPointer<QObject> context, const Call &call, AnswerDone done, bool retried)
{
    // A refusal is answered with status 0 before this returns, and it goes neither to the pacing
    // nor to the token.
    if (!isUnderBase(call.address) || !DownloadAddress(call.address.toString()).isValid()) {
        OpsAnswer refused;
        refused.networkError = connectionFailedText(call.address.toString());
        done(refused);
        return;
    }
    if (!m_pacing) {
        sendWithToken(context, call, std::move(done), retried);
        return;
    }
    // The weekly quota is checked both before the wait and again once the pacing frees the
    // request, since it can run out during the wait.
    if (m_pacing->weekSpent()) {
        OpsAnswer stopped;
        stopped.networkError = weekQuotaSpentText();
        done(stopped);
        return;
    }
    m_pacing->whenFree(OpsServiceOf(call.address.path()), context, [this, context, call, done, retried] {
        if (m_pacing && m_pacing->weekSpent()) {
            OpsAnswer stopped;
            stopped.networkError = weekQuotaSpentText();
            done(stopped);
            return;
        }
        sendWithToken(context, call, done, retried);
    });
}

void OpsClient::sendWithToken(QPointer<QObject> context, const Call &call, AnswerDone done, bool retried)
{
    withToken(context, [this, context, call, done, retried](const QString &token, const QString &error) {
        // A caller whose context has gone gets no callback at all, not even an error.
        if (!context)
            return;
        if (token.isEmpty()) {
            OpsAnswer failed;
            failed.networkError = error;
            done(failed);
            return;
        }
        QNetworkRequest request = DownloadRequest(call.address, QString(), true);
        // Qt follows redirects itself; the token must not travel to another server.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        for (const auto &h : call.headers)
            request.setRawHeader(h.first, h.second);
        ++m_requests;
        QNetworkReply *reply = nullptr;
        if (call.verb == "POST") {
            request.setHeader(QNetworkRequest::ContentTypeHeader, call.contentType);
            reply = m_network->post(request, call.body);
        } else {
            reply = m_network->get(request);
        }
        BoundReply(reply, call.maxBytes);
        startAnswerClock(reply);
        connect(reply, &QNetworkReply::finished, this, [this, reply, context, call, done, retried] {
            reply->deleteLater();
            const OpsAnswer answer = answerOf(reply, call.maxBytes);
            // The lights count even when the asker is gone: the service saw the request.
            if (m_observeAnswer && answer.status != 0
                && !reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
                m_observeAnswer(answer);
            if (!context)
                return;
            // The repeat goes through send again, so the base check and the pacing apply once
            // more. With retried set to true, a second invalid-token answer is passed to the
            // caller unchanged.
            if (!retried && IsInvalidTokenAnswer(answer)) {
                invalidateToken();
                send(context, call, done, true);
                return;
            }
            done(answer);
        });
    });
}

void OpsClient::startAnswerClock(QNetworkReply *reply) const
{
    // The timer is a child of the reply, so it is deleted with the reply and stopped when the
    // reply finishes. On timeout it marks the reply before aborting it, so the finished handler
    // can tell a timeout from any other failure.
    auto *clock = new QTimer(reply);
    clock->setSingleShot(true);
    const int timeoutMs = m_answerTimeoutMs;
    connect(clock, &QTimer::timeout, reply, [reply, timeoutMs] {
        reply->setProperty(AnswerTimeoutProperty, timeoutMs);
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, clock, &QTimer::stop);
    clock->start(timeoutMs);
}

OpsAnswer OpsClient::answerOf(QNetworkReply *reply, qint64 bound)
{
    OpsAnswer answer;
    // The timeout mark is checked first, because an aborted reply would otherwise look like an
    // ordinary network failure with status 0.
    if (const QVariant timeoutMs = reply->property(AnswerTimeoutProperty); timeoutMs.isValid()) {
        answer.networkError = noAnswerText(timeoutMs.toInt());
        return answer;
    }
    if (ExceedsBound(*reply)) {
        answer.networkError = answerTooLargeText(bound);
        return answer;
    }
    // With status 0, the network's own error text is kept; the body and the headers are read in
    // every case that reaches here.
    answer.status = HttpStatus(*reply);
    if (answer.status == 0)
        answer.networkError = reply->errorString();
    answer.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        answer.headers.append(pair);
    return answer;
}
