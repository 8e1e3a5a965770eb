#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// What the demo's Open Patent Services imitation has served, as the live
// service reports it: the requests each service got in the last minute,
// which set its light under load, and the bytes served this hour and in
// the run, which its quota headers count.
class DemoOpsLoad
{
public:
    // Milliseconds since the epoch; tests move it.
    void setNow(std::function<qint64()> now) { m_now = std::move(now); }

    // The service a request path belongs to, as the live service counts
    // it: "search", "images" (page images), "retrieval" (the rest of
    // published-data), "inpadoc" (family, legal), else "other".
    static QString serviceOf(const QString &path);

    void countRequest(const QString &path);
    void countBytes(qint64 bytes);

    // X-Throttling-Control. Without load lights always
    // "idle (images=green:200, inpadoc=green:60, other=green:1000, retrieval=green:200, search=green:30)"
    // (images=black:0 when blackImages). With them, a service that got more
    // requests in the last minute than its green number turns yellow at half
    // that number, beyond twice it red at a quarter; the system is then
    // "busy", or "overloaded" when one is red.
    QByteArray throttling(bool blackImages, bool lightsUnderLoad, int scale = 1) const;
    // X-IndividualQuotaPerHour-Used (bytes served since the full hour) and
    // X-RegisteredQuotaPerWeek-Used (bytes served in the run).
    QList<QPair<QByteArray, QByteArray>> quotaHeaders() const;

private:
    int inLastMinute(const QString &service) const;
    qint64 now() const;

    std::function<qint64()> m_now;
    QHash<QString, QList<qint64>> m_requests; // times of each service's requests, the last minute's
    qint64 m_hour = -1;
    qint64 m_hourBytes = 0;
    qint64 m_weekBytes = 0;
};
