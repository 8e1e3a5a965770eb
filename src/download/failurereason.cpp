/*
 * Turns a failed network reply into one short reason text. An HTTP error status is checked first;
 * otherwise the reply's network error is mapped to a fixed reason.
 */
#include "download/failurereason.h"

#include "net/networkpolicy.h"

#include <QNetworkReply>

namespace FailureReason {

QString Of(const QNetworkReply &reply)
{
    const int status = HttpStatus(reply);
    // Checked before reply.error(), so an error status is reported as "HTTP <code>" even when a
    // network error is also set.
    if (IsHttpErrorStatus(status))
        return QStringLiteral("HTTP %1").arg(status);
    switch (reply.error()) {
    case QNetworkReply::NoError:
        return {};
    case QNetworkReply::ConnectionRefusedError:
        return Refused;
    case QNetworkReply::HostNotFoundError:
        return HostNotFound;
    case QNetworkReply::RemoteHostClosedError:
        return Closed;
    case QNetworkReply::TimeoutError:
        return TimedOut;
    case QNetworkReply::SslHandshakeFailedError:
        // Certificate failures wrap the network layer's own text inside the template.
        return Certificate.arg(reply.errorString());
    default:
        return reply.errorString();
    }
}

}
