#pragma once

#include <QNetworkAccessManager>
#include <QString>

#include <functional>

// The network manager of the download engines. Every request they make
// passes the request decorators installed for the program, so a header that
// some addresses need (the OPS access token) is added in one place and only
// where its decorator says.
class DownloadNetwork final : public QNetworkAccessManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadNetwork)
public:
    explicit DownloadNetwork(QObject *parent = nullptr);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;
};

// A decorator changes a request before it is sent; it must leave requests it
// does not concern untouched. Installing under a name replaces that name's
// decorator; an empty function removes it.
using RequestDecorator = std::function<void(QNetworkRequest &request)>;
void SetRequestDecorator(const QString &name, RequestDecorator decorator);
void DecorateRequest(QNetworkRequest &request);
