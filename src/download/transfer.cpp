#include "download/transfer.h"

#include "app/runtimesettings.h"
#include "download/transferfiles.h"
#include "net/networkpolicy.h"

#include <QNetworkAccessManager>

bool IsRefusedRedirect(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
}

bool ExceedsSizeLimit(double bytes)
{
    return bytes / 1024 / 1024 > Runtime().maxFileSizeMB;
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

QNetworkReply *Transfer::start(QNetworkAccessManager &manager, const QNetworkRequest &request)
{
    m_reply = manager.get(request);
    m_reply->setReadBufferSize(DownloadReadBufferBytes);
    return m_reply;
}

void Transfer::dropReply(Ending ending)
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    QObject::disconnect(reply, nullptr, &m_receiver, nullptr);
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
    const qint64 got = m_body->writeFrom(*m_reply);
    if (got > 0)
        m_written += got;
    return got;
}

bool Transfer::commitBody()
{
    const bool moved = m_body && m_body->commit();
    m_body.reset();
    return moved;
}

void Transfer::discardBody()
{
    m_body.reset();
}
