/*
 * Caps a reply by its declared Content-Length and by the bytes that have arrived. On the first
 * excess, the reply is marked with a dynamic property and an abort is queued; ExceedsBound reads
 * that mark.
 */
#include "net/boundedreply.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
constexpr char ExceededProperty[] = "patentdl.exceedsBound";

void refuse(QNetworkReply *reply)
{
    // The mark lets refuse() act once per reply, even when both signals see the excess.
    if (reply->property(ExceededProperty).toBool())
        return;
    reply->setProperty(ExceededProperty, true);
    // Not from within the reply's own signal.
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (!reply->isFinished())
                reply->abort();
        },
        Qt::QueuedConnection);
}
}

void BoundReply(QNetworkReply *reply, qint64 maxBytes)
{
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            refuse(reply);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
        // Bytes held unread count as well, not only the running total the signal reports.
        if (received > maxBytes || reply->bytesAvailable() > maxBytes)
            refuse(reply);
    });
}

bool ExceedsBound(const QNetworkReply &reply)
{
    return reply.property(ExceededProperty).toBool();
}
