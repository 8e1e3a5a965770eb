#include "download/singleengine.h"

#include "app/clock.h"
#include "app/folders.h"
#include "app/runtimesettings.h"
#include "app/soundcue.h"
#include "app/urls.h"
#include "download/clientstate.h"
#include "download/downloadlist.h"
#include "download/downloadsession.h"
#include "net/networkpolicy.h"
#include "download/responseheaders.h"
#include "download/numerictext.h"
#include "download/transferfiles.h"
#include "download/typecorrection.h"
#include "download/urlalternatives.h"

#include <QFileInfo>
#include <QNetworkReply>

namespace {
constexpr double HeaderWaitSeconds = 30;
constexpr double StallSeconds = 120;

double now()
{
    return appClock().secondsSinceMidnight();
}

double megabytes(double bytes)
{
    return bytes / 1024 / 1024;
}
}

SingleEngine::SingleEngine(DownloadList &list, DownloadSession &session, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_session(session)
{
    connect(&m_check, &QTimer::timeout, this, &SingleEngine::onCheck);
}

SingleEngine::~SingleEngine()
{
    dropReply();
    m_body.reset(); // an unfinished body is no file: nothing is left behind
}

bool SingleEngine::Inet下载当前文件(int row)
{
    if (!m_list.isValidRow(row))
        return false;
    if (stillExecuting() || m_session.busy()) {
        m_list.modify(row, [](DownloadItem &item) {
            item.state = DownloadState::Waiting;
            item.size = RowText::WaitingAgain;
        });
        return false;
    }
    Inet下载文件(row);
    return true;
}

void SingleEngine::cancel()
{
    switch (m_phase) {
    case Phase::Idle:
        return;
    case Phase::Headers:
        failWithoutBody();
        return;
    case Phase::Streaming:
        failStream(RowText::DownloadCancelled);
        return;
    case Phase::Whole:
        failWhole(RowText::DownloadCancelled);
        return;
    }
}

void SingleEngine::Inet下载文件(int row)
{
    const DownloadItem item = m_list.at(row);
    m_row = RowRef(m_list, row);
    m_name = item.name;
    m_lastProgressTime = now();
    m_contentLength = 0;
    m_written = 0;
    m_lastLength = 0;
    m_clientState = -1;
    m_refusal = {};
    const QString address = 选择url(item.key);

    m_phase = Phase::Headers;
    m_session.setBusy(true);
    m_session.showStatus(2, QStringLiteral("正在下载:") + item.name);

    const QUrl url = DownloadAddress(address);
    if (!url.isValid()) {
        failWithoutBody();
        return;
    }
    const RuntimeSettings &settings = Runtime();
    ApplyProxy(m_manager, settings.proxyEnabled == 1, settings.proxyHost, settings.proxyPort);
    const QString referer = item.referer.isEmpty() ? UrlRoot(address) : item.referer;
    m_reply = m_manager.get(DownloadRequest(url, referer, false));
    m_reply->setReadBufferSize(DownloadReadBufferBytes);
    connect(m_reply, &QNetworkReply::socketStartedConnecting, this, [this] {
        reportClientState(ClientResolved);
        reportClientState(ClientConnecting);
    });
    connect(m_reply, &QNetworkReply::encrypted, this, [this] { reportClientState(ClientConnected); });
    connect(m_reply, &QNetworkReply::requestSent, this, [this] {
        reportClientState(ClientConnected);
        reportClientState(ClientRequesting);
        reportClientState(ClientRequestSent);
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &SingleEngine::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &SingleEngine::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &SingleEngine::onFinished);
    m_requestTime = now();
    m_check.start(m_session.checkIntervalMs());
    reportClientState(ClientResolving);
}

void SingleEngine::onMetaDataChanged()
{
    if (m_phase == Phase::Headers && m_reply && !IsFollowedRedirect(*m_reply))
        processHeaders();
}

void SingleEngine::onReadyRead()
{
    reportClientState(ClientResponseReceived);
    if (m_phase == Phase::Streaming)
        readStream();
    else if (m_phase == Phase::Whole)
        readWhole();
}

void SingleEngine::onFinished()
{
    if (!m_reply)
        return;
    const QNetworkReply::NetworkError error = m_reply->error();
    if (error == QNetworkReply::NoError)
        reportClientState(ClientCompleted);
    else
        reportClientState(ClientError);

    if (m_phase == Phase::Headers) {
        // Headers of a redirect that was refused or went on too long are not
        // the file's headers.
        const bool redirectRefused = error == QNetworkReply::InsecureRedirectError
            || error == QNetworkReply::TooManyRedirectsError;
        if (HttpStatus(*m_reply) == 0 || redirectRefused) {
            failWithoutBody();
            return;
        }
        processHeaders();
    }
    if (m_phase == Phase::Streaming) {
        readStream();
        if (m_phase != Phase::Streaming)
            return;
        // A body that ends early (the connection closed or broke) is no file.
        if (error != QNetworkReply::NoError || (m_contentLength > 0 && m_written < m_contentLength))
            failStream(RowText::DownloadFailed);
        else
            completeStream();
    } else if (m_phase == Phase::Whole) {
        readWhole();
        if (m_phase != Phase::Whole)
            return;
        if (error != QNetworkReply::NoError)
            failWhole(QString());
        else
            completeWhole();
    }
}

void SingleEngine::onCheck()
{
    const double time = now();
    switch (m_phase) {
    case Phase::Idle:
        m_check.stop();
        return;
    case Phase::Headers:
        if (SecondsApart(m_requestTime, time) > HeaderWaitSeconds)
            failWithoutBody();
        return;
    case Phase::Streaming:
    case Phase::Whole:
        if (SecondsApart(m_lastProgressTime, time) > StallSeconds) {
            if (m_phase == Phase::Streaming)
                failStream(RowText::DownloadFailed);
            else
                failWhole(QString());
        } else if (!m_session.busy()) {
            cancel();
        }
        return;
    }
}

void SingleEngine::processHeaders()
{
    const QString headers = RawHeaderText(*m_reply);
    m_refusal = RefusalOf(*m_reply);
    NoteAnswer(m_session.pacing(), *m_reply);
    if (headers.isEmpty() || IsHttpErrorStatus(HttpStatus(*m_reply))) {
        failWithoutBody();
        return;
    }
    reportClientState(ClientReceiving);

    const ResponseFacts facts = ReadResponseFacts(headers);
    m_contentLength = facts.contentLength;
    if (megabytes(m_contentLength) > Runtime().maxFileSizeMB) {
        dropReply();
        modifyRow([](DownloadItem &item) {
            item.state = DownloadState::Done;
            item.percent = RowText::TooBigSkipped;
        });
        finish(true, false);
        return;
    }

    const int row = m_row.row();
    DownloadItem item = row >= 0 ? m_list.at(row) : DownloadItem{};
    if (row < 0)
        item.name = m_name;
    const PreparedTarget target = PrepareTarget(item, facts.extension, m_session.policy());
    m_name = item.name;
    if (target.outcome == PreparedTarget::NoFolder) {
        dropReply();
        modifyRow([&](DownloadItem &changed) {
            changed.name = item.name;
            changed.state = DownloadState::Failed;
            changed.size = RowText::DownloadFailed;
        });
        finish(false, false);
        return;
    }
    modifyRow([&](DownloadItem &changed) {
        changed.name = item.name;
        changed.folder = item.folder;
        changed.type = item.type;
    });
    if (target.outcome == PreparedTarget::CannotReplace) {
        const QString length = QString::number(target.existingLength);
        dropReply();
        modifyRow([&](DownloadItem &changed) {
            changed.state = DownloadState::Failed;
            changed.size = length;
            changed.received = length;
            changed.percent = RowText::CannotReplace;
        });
        finish(false, false);
        return;
    }

    if (m_contentLength > 0 || facts.statusOk)
        beginStream(target.path);
    else
        beginWhole(target.path);
}

void SingleEngine::beginStream(const QString &path)
{
    const QString size = m_contentLength != 0 ? ByteCountText(m_contentLength) : RowText::SizeUnknown;
    modifyRow([&](DownloadItem &item) {
        item.size = size;
        item.received = QStringLiteral("0");
    });
    m_body = std::make_unique<PartFile>(path);
    if (!m_body->open()) {
        m_body.reset();
        dropReply();
        failRow(RowText::DownloadFailed);
        return;
    }
    m_phase = Phase::Streaming;
    readStream();
}

void SingleEngine::beginWhole(const QString &path)
{
    modifyRow([](DownloadItem &item) { item.size = RowText::SizeUnknown; });
    m_body = std::make_unique<PartFile>(path);
    if (!m_body->open()) {
        m_body.reset();
        dropReply();
        failRow(RowText::DownloadFailed);
        return;
    }
    m_phase = Phase::Whole;
    readWhole();
}

void SingleEngine::readStream()
{
    if (m_reply) {
        const qint64 got = m_body->writeFrom(*m_reply);
        if (got < 0) {
            failStream(RowText::DownloadFailed); // disk full or gone
            return;
        }
        m_written += got;
    }
    if (m_written > m_lastLength) {
        noteGrowth();
        const QString received = QString::number(m_written);
        const int row = m_row.row();
        const QString sizeText = row >= 0 ? m_list.at(row).size : QString();
        const std::optional<double> size = NumberInText(sizeText);
        modifyRow([&](DownloadItem &item) {
            item.received = received;
            if (size && *size > 0)
                item.percent = PercentText(m_written, qint64(*size));
        });
    }
    if (m_contentLength > 0) {
        if (m_written >= m_contentLength) {
            completeStream();
            return;
        }
    } else if (megabytes(double(m_written)) > Runtime().maxFileSizeMB) {
        // The part already on disk stays under the target's name; the row
        // counts as skipped.
        dropReply();
        if (!m_body->commit())
            m_body->discard();
        m_body.reset();
        modifyRow([](DownloadItem &item) {
            item.state = DownloadState::Done;
            item.percent = RowText::TooBigSkipped;
        });
        finish(true, false);
        return;
    }
    if (!m_session.busy())
        failStream(RowText::DownloadCancelled);
}

void SingleEngine::readWhole()
{
    if (m_reply) {
        const qint64 got = m_body->writeFrom(*m_reply);
        if (got < 0) {
            failWhole(QString());
            return;
        }
        m_written += got;
    }
    if (m_written > m_lastLength)
        noteGrowth();
    if (!m_session.busy())
        failWhole(RowText::DownloadCancelled);
}

void SingleEngine::noteGrowth()
{
    m_lastLength = m_written;
    m_lastProgressTime = now();
}

void SingleEngine::completeStream()
{
    dropReply(true);
    const bool written = m_body->commit();
    m_body.reset(); // removes the part file when it could not be moved
    if (!written) {
        failRow(RowText::DownloadFailed);
        return;
    }
    modifyRow([](DownloadItem &item) {
        item.state = DownloadState::Done;
        if (NumberInText(item.received) && item.size == RowText::SizeUnknown) {
            item.size = item.received;
            item.percent = RowText::Complete;
        }
    });
    finish(true, true);
}

void SingleEngine::completeWhole()
{
    dropReply();
    const QString path = m_body->target();
    if (m_written < 1 || !m_body->commit()) {
        failWhole(QString());
        return;
    }
    m_body.reset();
    const QString size = QString::number(QFileInfo(path).size());
    const QString received = QString::number(m_written + (m_written % 2)); // an even count, as the list has always shown
    modifyRow([&](DownloadItem &item) {
        item.size = size;
        item.received = received;
        item.percent = RowText::Complete;
        item.state = DownloadState::Done;
    });
    finish(true, true);
}

void SingleEngine::failStream(const QString &sizeText)
{
    dropReply();
    m_body.reset();
    failRow(sizeText);
}

void SingleEngine::failRow(const QString &sizeText)
{
    modifyRow([&](DownloadItem &item) {
        item.state = DownloadState::Failed;
        item.size = sizeText;
    });
    finish(false, false);
}

void SingleEngine::failWhole(const QString &sizeText)
{
    dropReply();
    m_body.reset(); // nothing is written to the target
    modifyRow([&](DownloadItem &item) {
        item.state = DownloadState::Failed;
        item.size = sizeText;
        item.received.clear();
        item.percent.clear();
    });
    finish(false, sizeText.isEmpty());
}

void SingleEngine::failWithoutBody()
{
    dropReply();
    modifyRow([](DownloadItem &item) { item.state = DownloadState::Failed; });
    finish(false, false);
}

void SingleEngine::finish(bool done, bool correctType)
{
    m_check.stop();
    int row = m_row.row();
    if (correctType && row >= 0)
        CorrectFileType(m_list, row);

    // The common end, whatever the outcome.
    row = m_row.row();
    const DownloadItem item = row >= 0 ? m_list.at(row) : DownloadItem{};
    if (row >= 0)
        m_name = item.name;
    m_session.showStatus(2, QStringLiteral("完成下载:") + m_name);
    m_session.markCompletion();
    if (row >= 0 && IsWebPageOrXmlType(item.type))
        m_session.playCue(CueWebPage);
    if (row >= 0 ? item.state == DownloadState::Failed : !done)
        m_session.playCue(CueDownloadFailed);

    m_phase = Phase::Idle;
    m_row.clear();
    emit m_session.downloadEnded(row);
    if (row >= 0)
        emit m_session.loginPoint({row, DownloadEnd::Single, item.type, m_refusal});
    m_session.setBusy(false);
    emit finished(row, done);
}

void SingleEngine::modifyRow(const std::function<void(DownloadItem &)> &change)
{
    const int row = m_row.row();
    if (row >= 0)
        m_list.modify(row, change);
}

void SingleEngine::reportClientState(int state)
{
    if (state == m_clientState)
        return;
    m_clientState = state;
    int code = 0;
    QString text;
    if (m_reply) {
        code = HttpStatus(*m_reply);
        if (state == ClientError && code == 0)
            code = int(m_reply->error());
        text = state == ClientError ? m_reply->errorString()
                                    : m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    }
    m_session.showStatus(3, ClientStateText(state, code, text));
}

void SingleEngine::dropReply(bool allReceived)
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isFinished()) {
        m_reply = nullptr;
        reply->deleteLater();
    } else if (allReceived) {
        // Every byte of the declared length is in: let the reply end by
        // itself, so the connection can be kept for the next download.
        reportClientState(ClientCompleted);
        m_reply = nullptr;
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    } else {
        reportClientState(ClientClosing);
        reportClientState(ClientClosed);
        m_reply = nullptr;
        AbortLater(reply);
    }
}
