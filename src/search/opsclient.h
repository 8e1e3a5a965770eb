#pragma once

#include "search/opsservicepacing.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The consumer key and secret of a registered Open Patent Services user.
struct OpsCredentials
{
    QString key;
    QString secret;
    bool isComplete() const { return !key.trimmed().isEmpty() && !secret.isEmpty(); }
};

// One answer of the service as its callers need it.
struct OpsAnswer
{
    int status = 0;       // 0: no HTTP answer (network failure)
    QString networkError; // the network's text when status is 0
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray header(const QByteArray &name) const;
};

// The access token of a token answer and how long it is taken to live;
// nullopt unless the answer holds a token and a positive lifetime.
struct OpsToken
{
    QString token;
    qint64 lifetimeMs = 0;
};
std::optional<OpsToken> ParseTokenAnswer(const QByteArray &body);

// The access token and the requests that carry it. The token is asked for
// with the credentials (client credentials grant), renewed shortly before it
// expires, and once more when the service calls it invalid, after which the
// request is repeated once. The secret goes only into the token request's
// Authorization header; nothing here logs or shows it.
class OpsClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpsClient)
public:
    // base: "https://ops.epo.org/3.2" (a trailing "/" is ignored).
    OpsClient(QNetworkAccessManager *network, const QString &base, const OpsCredentials &credentials,
              QObject *parent = nullptr);

    QString base() const { return m_base; }
    // Milliseconds since the epoch; tests move it.
    void setNow(std::function<qint64()> now) { m_now = std::move(now); }
    // A token good for at least RenewMarginMs more, else empty.
    QString validToken() const;
    // The token until the moment it expires, else empty.
    QString unexpiredToken() const;
    static constexpr qint64 RenewMarginMs = 60 * 1000;

    using TokenDone = std::function<void(const QString &token, const QString &error)>;
    // Calls done with a valid token, fetching one first when needed (one
    // token request at a time; callers arriving meanwhile share it). error is
    // one of the texts below, the token empty then.
    void withToken(QObject *context, TokenDone done);
    // Forgets the token (the service answered invalid_access_token).
    void invalidateToken();

    using AnswerDone = std::function<void(const OpsAnswer &answer)>;
    // GET of an address under the base with the bearer token; a 400
    // invalid_access_token answer gets a new token and one more try. An
    // address outside the base is refused (status 0). An answer longer than
    // maxBytes fails with answerTooLargeText().
    void get(QObject *context, const QUrl &address, const QList<QPair<QByteArray, QByteArray>> &headers,
             AnswerDone done, qint64 maxBytes = AnswerBytes);
    // POST of body (of contentType) under the rules of get().
    void post(QObject *context, const QUrl &address, const QList<QPair<QByteArray, QByteArray>> &headers,
              const QByteArray &contentType, const QByteArray &body, AnswerDone done, qint64 maxBytes = AnswerBytes);

    // The pacing every request but the token's waits for and whose lights
    // every answer sets (not owned; null: requests leave at once).
    void setPacing(OpsServicePacing *pacing) { m_pacing = pacing; }
    OpsServicePacing *pacing() const { return m_pacing; }
    // What a request answers once the weekly quota is spent.
    static QString weekQuotaSpentText();

    // Called with every answer the service gave (none cached) before its
    // caller sees it, even when the caller has gone: the pacing reads its
    // lights, the quota meter what was spent.
    void setAnswerObserver(AnswerDone observer) { m_observeAnswer = std::move(observer); }

    // How many requests went to the service, token requests included.
    int requestCount() const { return m_requests; }

    // Every request (the token's too) fails with noAnswerText() when its
    // answer is not in whole within this time of being sent; the wait for
    // a token before it is not counted. Tests shorten it.
    static constexpr int AnswerTimeoutMs = 60 * 1000;
    void setAnswerTimeoutMs(int milliseconds) { m_answerTimeoutMs = milliseconds; }
    static QString noAnswerText(int timeoutMs);

    static QString wrongCredentialsText();
    static QString missingCredentialsText();
    // A key without its secret (none found in the keyring or its file).
    static QString missingSecretText();
    static QString connectionFailedText(const QString &detail);
    // An answer larger than its bound: a search page of 100 records is about
    // 1 MB, an image inquiry a few KB, a token answer a few hundred bytes.
    static constexpr qint64 AnswerBytes = 16 * 1024 * 1024;
    static constexpr qint64 TokenAnswerBytes = 64 * 1024;
    // A full-text answer: a long description runs to a few MB of XML.
    static constexpr qint64 FullTextAnswerBytes = 32 * 1024 * 1024;
    static QString answerTooLargeText(qint64 bound);
    // The token request was answered with a redirect to host: never followed.
    static QString redirectedTokenText(const QString &host);

    // How long a token is taken to live for the service's expires_in,
    // between 1 second and LongestTokenLifetimeS.
    static constexpr qint64 LongestTokenLifetimeS = 24 * 60 * 60;
    static qint64 TokenLifetimeMs(double seconds);

    // True when the answer is the service's expired-token fault.
    static bool IsInvalidTokenAnswer(const OpsAnswer &answer);
    // True when the address lies under the base ("{base}/...").
    bool isUnderBase(const QUrl &address) const;

private:
    void requestToken();
    void finishToken(const QString &token, const QString &error);
    struct Call
    {
        QByteArray verb; // "GET" or "POST"
        QUrl address;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray contentType;
        QByteArray body;
        qint64 maxBytes = AnswerBytes;
    };
    void send(QPointer<QObject> context, const Call &call, AnswerDone done, bool retried);
    void sendWithToken(QPointer<QObject> context, const Call &call, AnswerDone done, bool retried);
    void startAnswerClock(QNetworkReply *reply) const;
    static OpsAnswer answerOf(QNetworkReply *reply, qint64 bound);

    QNetworkAccessManager *m_network;
    QString m_base;
    OpsCredentials m_credentials;
    std::function<qint64()> m_now;
    QString m_token;
    qint64 m_expiresAtMs = 0;
    bool m_tokenRequested = false;
    QList<QPair<QPointer<QObject>, TokenDone>> m_waiting;
    int m_requests = 0;
    int m_answerTimeoutMs;
    AnswerDone m_observeAnswer;
    QPointer<OpsServicePacing> m_pacing;
};
