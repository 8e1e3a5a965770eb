#pragma once

#include <QByteArray>
#include <QNetworkReply>

class QNetworkAccessManager;
class QNetworkRequest;
class QTcpSocket;

// The pieces of HTTP/1.1 the direct replies speak, as the manager's own
// replies speak them.

// 301, 302, 303, 305, 307 and 308: the statuses a reply follows.
bool IsHttpRedirectStatus(int status);

// The reply error of an HTTP error status (400 and above).
QNetworkReply::NetworkError NetworkErrorOfHttpStatus(int status);

// The text of a GET request: the request line, Host, the request's own
// header fields, the manager's cookies for the address, and the fields the
// manager adds (Connection, Accept-Language, User-Agent) unless given.
QByteArray HttpGetRequestText(const QNetworkAccessManager &manager, const QNetworkRequest &request);

// One whole line from the socket, which the caller knows to be there.
QByteArray TakeHttpLine(QTcpSocket &socket);
