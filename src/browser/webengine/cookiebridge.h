#pragma once

#include <QObject>

class DownloadClient;
class QNetworkCookie;
class QUrl;
class QWebEngineCookieStore;

// The one place where the browser profile's cookies and the download
// engines' cookies meet. Every cookie the browser holds (stored ones at
// start, new ones as pages set them) goes into the client's jar; every
// cookie a download's answer sets goes to the browser. So a login in any
// pane authenticates the downloads and the other way round.
class CookieBridge final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CookieBridge)
public:
    CookieBridge(QWebEngineCookieStore *store, DownloadClient *client, QObject *parent = nullptr);
    ~CookieBridge() override;

private:
    void toBrowser(const QList<QNetworkCookie> &cookies, const QUrl &url);

    QWebEngineCookieStore *m_store;
    DownloadClient *m_client;
};
