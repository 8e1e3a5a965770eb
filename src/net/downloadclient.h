#pragma once

#include "net/sharedcookiejar.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class SourceRuleBook;

// What a server sees of the program's downloads besides the address: the
// cookies and the User-Agent. The window uses the one client bridged to the
// browser profile; the command line builds one of its own.
class DownloadClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadClient)
public:
    explicit DownloadClient(const QString &userAgent, QObject *parent = nullptr);
    ~DownloadClient() override;

    SharedCookieJar *cookieJar() const { return m_jar; }
    QString userAgent() const { return m_userAgent; }

private:
    SharedCookieJar *m_jar;
    QString m_userAgent;
};

// The engines' network access: sends the client's cookies and User-Agent
// with every request, and lets the source that owns a request's address
// decorate it (see sourcerules.h). Without a client it sends no cookies of
// the program's; without rules no request is decorated.
class ClientNetworkManager final : public QNetworkAccessManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientNetworkManager)
public:
    // The rules outlive the manager.
    explicit ClientNetworkManager(const SourceRuleBook *rules = nullptr, QObject *parent = nullptr);

    // The jar stays the client's; when the client goes first, the manager
    // falls back to an empty jar of its own.
    void setClient(DownloadClient *client);
    DownloadClient *client() const { return m_client; }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    const SourceRuleBook *m_rules;
    QPointer<DownloadClient> m_client;
};
