#pragma once

#include "download/refusal.h"
#include "download/stallwatch.h"
#include "download/transfer.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class SourceRuleBook;
class QNetworkReply;
class ReservationJournal;

// One slot of the parallel engine: reads one address and reports progress,
// completion or an error. The body streams into a temporary file beside the
// target, which replaces the reserved name when the read completes, so memory
// does not grow with the file. A watchdog gives up after 300 seconds without
// progress. No proxy is named and no Referer is sent; response headers other
// than the status and the length are not looked at.
class Downloader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Downloader)

public:
    // reservations: where the name reservation is recorded (none: nowhere).
    // rules: what the source owning the address does around the request.
    Downloader(int number, QNetworkAccessManager &manager, const SourceRuleBook &rules, int checkIntervalMs,
               std::shared_ptr<ReservationJournal> reservations = {}, QObject *parent = nullptr);
    // Abandons a read still running; the target keeps what it holds.
    ~Downloader() override;

    int number() const { return m_number; }
    QString saveFile() const { return m_saveFile; }
    QString url() const { return m_url; }
    qint64 bytesTotal() const { return m_bytesTotal; }
    qint64 bytesRead() const { return m_bytesRead; }
    bool watchdogOn() const { return m_watchdog.isActive(); }
    // How the server refused the file, when it answered with an error status.
    Refusal refusal() const { return m_refusal; }
    // Why a held request was never sent (the OPS token could not be had):
    // the client's own text, shown in the row's Percent column.
    QString failureText() const { return m_failureText; }
    // Why the read failed (FailureReason's words), once it has.
    QString failureReason() const { return m_reason; }

    // Reserves the name at path at once, then reads the address. The referer
    // is accepted and not used.
    void BeginDownload(const QString &address, const QString &path, const QString &referer);
    // Cancels the read and the watchdog; no event follows.
    void CancelAsyncRead();
    // Removes the name reservation this slot made, unless a body took its
    // place or the file changed since.
    void removeReservation();

    // Row texts (shown through ShownRowText).
    inline static const QString TimedOut = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "超时"));
    inline static const QString CannotDownload = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "无法下载"));

signals:
    void DownloadProgress(qint64 bytesRead, qint64 bytesTotal, const QString &path);
    void DownloadComplete(qint64 bytesRead, qint64 bytesTotal, const QString &path);
    void DownloadError(const QString &description, const QString &path);
    // The body outgrew the size limit before it ended (the server declared
    // no length, or a smaller one): the read is cancelled, nothing is kept.
    void DownloadTooBig(const QString &path);
    // The server's answer to the request (not to a redirect it followed).
    void answered(const QNetworkReply &reply);

private:
    void startRequest();
    void sendRequest();
    // An error answer of an address the installed rule judges: its body is
    // kept (not written to the file) and judged when it has arrived.
    void judgeErrorAnswer();
    void onMetaDataChanged();
    void onReadyRead();
    void onProgress(qint64 received, qint64 total);
    void onFinished();
    void onWatchdog();
    // The length the answer's headers declare (all digits), 0 without one.
    qint64 declaredLength() const { return m_declaredLength; }
    // The first reason given counts: later failures follow from it.
    void because(const QString &reason);
    void failLater(const QString &description);
    void fail(const QString &description);

    const int m_number;
    QNetworkAccessManager &m_manager;
    const SourceRuleBook &m_rules;
    QTimer m_watchdog;
    Transfer m_transfer{*this};

    QString m_saveFile;
    QString m_url;
    qint64 m_declaredLength = 0;
    bool m_headersIn = false; // the answer's headers (not a redirect's) have come
    double m_sentTime = 0;
    StallWatch m_stall;
    qint64 m_bytesTotal = 0;
    qint64 m_bytesRead = 0;
    qint64 m_lastSeenBytes = 0;
    bool m_judging = false;
    QByteArray m_errorBody;
    int m_repeats = 0;
    int m_sendGeneration = 0;
    double m_lastProgressTime = 0;
    Refusal m_refusal;
    QString m_failureText;
    QString m_reason;
    bool m_reserved = false; // the two-byte reservation at SaveFile is this slot's
    std::shared_ptr<ReservationJournal> m_reservations;
    bool m_retried = false;
};
