#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

class QTimer;

// The one pacing of every request to Open Patent Services (the token
// request aside), per service ("search", "retrieval", "images", "inpadoc",
// "other", as OpsServiceOf names them): the searches, the analysis and the
// downloads of a connection ask this same object. Requests of a service are
// spaced a minute / limit apart, the limit being the lowest that
// X-Throttling-Control gave the service within the last minute; a black
// service waits for its Retry-After (milliseconds); a spent hourly quota
// holds every service to the next full hour and a spent weekly one stops
// them. An answer without the header changes nothing. Waits run on timers,
// never blocking.
class OpsServicePacing final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpsServicePacing)
public:
    explicit OpsServicePacing(QObject *parent = nullptr);

    // Milliseconds since the epoch; tests move it.
    void setNow(std::function<qint64()> now) { m_now = std::move(now); }
    // The service's minute (PATENTDL_TEST_OPS_MINUTE_MS lowers it).
    static constexpr qint64 MinuteMs = 60 * 1000;
    void setMinuteMs(qint64 ms) { m_minuteMs = ms; }

    using HeaderOf = std::function<QByteArray(const QByteArray &name)>;
    // An answer of the service (not one from a cache): its status and headers.
    void noteAnswer(int status, const HeaderOf &header);
    // Milliseconds until a request to the service may leave (0: now).
    qint64 waitMs(const QString &service) const;
    // A request to the service leaves now.
    void noteSent(const QString &service);
    // The weekly quota was spent: no request leaves any more.
    bool weekSpent() const { return m_weekSpent; }
    // The lowest limit a minute given to the service within the last minute; 0: none.
    int limitOf(const QString &service) const;

    // Calls go once a request to the service may leave, counted as sent, in
    // the order asked; never after context is gone. Runs go at once when the
    // service is free and none waits before it.
    void whenFree(const QString &service, QObject *context, std::function<void()> go);
    // What a wait says: OpsBusyText() or OpsHourQuotaText() with the seconds
    // left; empty when no request waits.
    QString waitText() const { return m_waitText; }
    // The text for a service's own wait, whether or not a request waits
    // (empty when it need not); waitPattern() is it with "%1" for the seconds.
    QString waitTextOf(const QString &service) const;
    QString waitPattern() const;

signals:
    void waitTextChanged(const QString &text);

private:
    struct Light
    {
        qint64 seenAt = 0;
        int perMinute = 0;
    };
    struct Service
    {
        std::deque<Light> lights; // limits seen within the last minute
        qint64 lastSentAt = -1;
        qint64 blackUntil = 0;
        QList<QPair<QPointer<QObject>, std::function<void()>>> waiting;
        QTimer *timer = nullptr;
    };
    Service &service(const QString &name);
    void pump(const QString &name);
    void updateWaitText();

    std::function<qint64()> m_now;
    qint64 m_minuteMs;
    QHash<QString, Service> m_services;
    qint64 m_hourUntil = 0;
    bool m_weekSpent = false;
    QString m_waitText;
};
