/*
 * Measures the load of the imitated service and turns it into answer headers. countRequest keeps
 * each service's request times over a sliding minute, and countBytes sums answer bytes per clock
 * hour and over all time. throttling builds the traffic-light header from those times, and
 * quotaHeaders reports the byte sums. now() uses the injected clock m_now when one is set, so time
 * can be moved without waiting.
 */
#include "demo/demoopsload.h"

#include <QDateTime>

namespace {
constexpr qint64 MinuteMs = 60 * 1000;
constexpr qint64 HourMs = 60 * MinuteMs;

struct Light
{
    const char *service;
    int green; // requests a minute while the service is idle
};
// Idle limits per service, multiplied by throttling's scale. The array's order is the order of
// entries in the header.
constexpr Light Lights[] = {{"images", 200}, {"inpadoc", 60}, {"other", 1000}, {"retrieval", 200}, {"search", 30}};
}

qint64 DemoOpsLoad::now() const
{
    return m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
}

QString DemoOpsLoad::serviceOf(const QString &path)
{
    // Fifteen is the length of "/rest-services/". A path without it is classified whole.
    const qsizetype at = path.indexOf(QLatin1String("/rest-services/"));
    const QString rest = at >= 0 ? path.mid(at + 15) : path;
    // Search and images must be tested before the general "published-data/" case. An images
    // inquiry ".../publication/docdb/EP.1.A1/images" therefore counts as retrieval, and only
    // ".../published-data/images/..." counts as images.
    if (rest.startsWith(QLatin1String("published-data/search")))
        return QStringLiteral("search");
    if (rest.startsWith(QLatin1String("published-data/images")))
        return QStringLiteral("images");
    if (rest.startsWith(QLatin1String("published-data/")))
        return QStringLiteral("retrieval");
    if (rest.startsWith(QLatin1String("family/")) || rest.startsWith(QLatin1String("legal/")))
        return QStringLiteral("inpadoc");
    return QStringLiteral("other");
}

void DemoOpsLoad::countRequest(const QString &path)
{
    const qint64 at = now();
    QList<qint64> &times = m_requests[serviceOf(path)];
    times.append(at);
    // Only this service's list is pruned, when it gets a request; inLastMinute filters by time
    // itself, so stale entries elsewhere are not counted.
    while (!times.isEmpty() && times.constFirst() <= at - MinuteMs)
        times.removeFirst();
}

void DemoOpsLoad::countBytes(qint64 bytes)
{
    // The hour index counts from the epoch. A new hour restarts the hourly sum, while the weekly
    // sum only grows here.
    const qint64 hour = now() / HourMs;
    if (hour != m_hour) {
        m_hour = hour;
        m_hourBytes = 0;
    }
    m_hourBytes += bytes;
    m_weekBytes += bytes;
}

int DemoOpsLoad::inLastMinute(const QString &service) const
{
    const qint64 since = now() - MinuteMs;
    int count = 0;
    for (const qint64 at : m_requests.value(service))
        count += at > since ? 1 : 0;
    return count;
}

QByteArray DemoOpsLoad::throttling(bool blackImages, bool lightsUnderLoad, int scale) const
{
    QByteArray system = "idle";
    QList<QByteArray> entries;
    for (const Light &light : Lights) {
        const QByteArray name(light.service);
        // For search at scale 1: a load of 31 to 60 gives "yellow:15", and over 60 gives "red:7".
        // The system turns "overloaded" for any red, and "busy" only if it was still idle.
        const int green = light.green * scale;
        QByteArray state = "green:" + QByteArray::number(green);
        const int load = lightsUnderLoad ? inLastMinute(QString::fromLatin1(name)) : 0;
        // Black images override every load. Without lightsUnderLoad the load stays 0, so every
        // other light is green.
        if (blackImages && name == "images") {
            state = "black:0";
        } else if (load > 2 * green) {
            state = "red:" + QByteArray::number(green / 4);
            system = "overloaded";
        } else if (load > green) {
            state = "yellow:" + QByteArray::number(green / 2);
            if (system == "idle")
                system = "busy";
        }
        entries.append(name + '=' + state);
    }
    return system + " (" + entries.join(", ") + ')';
}

QList<QPair<QByteArray, QByteArray>> DemoOpsLoad::quotaHeaders() const
{
    // When nothing was counted in the current hour, the stored sum belongs to an earlier hour and
    // 0 is reported instead.
    const bool sameHour = now() / HourMs == m_hour;
    return {{"X-IndividualQuotaPerHour-Used", QByteArray::number(sameHour ? m_hourBytes : 0)},
            {"X-RegisteredQuotaPerWeek-Used", QByteArray::number(m_weekBytes)}};
}
