/*
 * Sends the GETs of one download, follows its redirects itself, and writes the reply body into a
 * part file that is later committed onto the target or discarded. start stores the manager,
 * request and wire callback, then send issues the request. Qt's redirect handling is set to
 * user-verified, so each redirect signal reaches onRedirected. That method either refuses the
 * redirect by aborting the reply or sends a fresh request built from the stored one. dropReply
 * detaches the receiver from the current reply and deletes or aborts it; openBody, readBody,
 * keepOnly, commitBody and discardBody manage the PartFile and m_written.
 */
#include "download/transfer.h"

#include "base/runtimesettings.h"
#include "download/transferfiles.h"
#include "net/networkpolicy.h"

#include <QNetworkAccessManager>

#include <cmath>
#include <limits>

bool ExceedsSizeLimit(double bytes)
{
    // Example: with maxFileSizeMB 10, 10485760 bytes is exactly 10 and does not exceed the limit,
    // but 10485761 does.
    return bytes / 1024 / 1024 > Runtime().maxFileSizeMB;
}

qint64 SizeLimitBytes()
{
    // Example: 1.5 MB gives 1572864 bytes.
    const double bytes = std::floor(Runtime().maxFileSizeMB * 1024 * 1024);
    // Zero, a negative limit and NaN all fail this test and give 0.
    if (!(bytes > 0))
        return 0;
    // Very large limits are capped at half of the largest qint64.
    return bytes >= double(std::numeric_limits<qint64>::max() / 2) ? std::numeric_limits<qint64>::max() / 2
                                                                   : qint64(bytes);
}

Transfer::Transfer(QObject &receiver)
    : m_receiver(receiver)
{
}

Transfer::~Transfer()
{
    dropReply();
    discardBody();
}

QNetworkReply *Transfer::start(QNetworkAccessManager &manager, const QNetworkRequest &request, Wire wire)
{
    m_manager = &manager;
    m_request = request;
    m_wire = std::move(wire);
    // The redirect count and refusal flag restart with each new download.
    m_redirects = 0;
    m_refused = false;
    send(request);
    return m_reply;
}

void Transfer::send(const QNetworkRequest &request)
{
    QNetworkRequest checked(request);
    // Under this policy Qt stops at each redirect and emits redirected, which lets onRedirected
    // decide.
    checked.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    checked.setMaximumRedirectsAllowed(MaxRedirects);
    m_url = request.url();
    m_reply = m_manager->get(checked);
    m_reply->setReadBufferSize(DownloadReadBufferBytes);
    QNetworkReply *reply = m_reply;
    // Signals from a reply that has since been replaced are ignored by comparing it with m_reply.
    QObject::connect(reply, &QNetworkReply::redirected, &m_receiver, [this, reply](const QUrl &target) {
        if (reply == m_reply)
            onRedirected(target);
    });
    // The wire callback lets the engine connect its own signals to each new reply, including the
    // ones that follow redirects.
    if (m_wire)
        m_wire(reply);
}

bool Transfer::refusedRedirect() const
{
    if (m_refused)
        return true;
    // Qt's own insecure-redirect and too-many-redirects errors count as refusals too.
    const QNetworkReply::NetworkError error = m_reply ? m_reply->error() : QNetworkReply::NoError;
    return error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
}

void Transfer::onRedirected(const QUrl &location)
{
    QNetworkReply *reply = m_reply;
    const QUrl from = m_url;
    // A relative Location is resolved against the URL of the request that was redirected.
    const QUrl target = from.resolved(location);
    ++m_redirects;
    // Example: https to http is a downgrade; http to https is not.
    const bool downgrade = from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
    if (downgrade || m_redirects > MaxRedirects || !DownloadAddress(target.toString()).isValid()) {
        // The reply ends as cancelled; refusedRedirect() tells why. Not from
        // within the reply's own signal.
        m_refused = true;
        QMetaObject::invokeMethod(
            reply,
            [reply] {
                if (!reply->isFinished())
                    reply->abort();
            },
            Qt::QueuedConnection);
        return;
    }
    // Followed here, as a new request: Qt would send the first request's
    // Cookie and Authorization headers on to another host (and its own
    // following of a chain under this policy loses the final answer's
    // status). The engine never sees this reply again.
    m_reply = nullptr;
    QObject::disconnect(reply, nullptr, &m_receiver, nullptr);
    AbortLater(reply);
    QNetworkRequest next(m_request);
    next.setUrl(target);
    send(next);
}

void Transfer::dropReply(Ending ending)
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    QObject::disconnect(reply, nullptr, &m_receiver, nullptr);
    // A finished reply is deleted later; an unfinished one either finishes first (LetFinish) or is
    // aborted.
    if (reply->isFinished())
        reply->deleteLater();
    else if (ending == Ending::LetFinish)
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    else
        AbortLater(reply);
}

bool Transfer::openBody(const QString &target)
{
    m_target = target;
    // Each opened body starts its written count at zero.
    m_written = 0;
    m_body = std::make_unique<PartFile>(target);
    if (m_body->open())
        return true;
    m_body.reset();
    return false;
}

qint64 Transfer::readBody()
{
    if (!m_reply || !m_body)
        return 0;
    // Only a positive count is added, so a failed write leaves m_written unchanged.
    const qint64 got = m_body->writeFrom(*m_reply);
    if (got > 0)
        m_written += got;
    return got;
}

bool Transfer::keepOnly(qint64 bytes)
{
    if (!m_body)
        return false;
    if (!m_body->truncate(bytes))
        return false;
    // The written count never grows here: truncating to more than was written keeps the old count.
    m_written = qMin(m_written, bytes);
    return true;
}

bool Transfer::commitBody()
{
    // The part file is released whether or not its commit moved it.
    const bool moved = m_body && m_body->commit();
    m_body.reset();
    return moved;
}

void Transfer::discardBody()
{
    m_body.reset();
}
