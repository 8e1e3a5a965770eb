#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The X-Throttling-Control header of Open Patent Services:
// "busy (images=green:100, inpadoc=green:45, other=green:1000, retrieval=green:100, search=green:15)".
enum class OpsColour { Green, Yellow, Red, Black };

struct OpsServiceState
{
    OpsColour colour = OpsColour::Green;
    int requestsPerMinute = 0;
};

struct OpsThrottling
{
    QString systemState;                      // "idle", "busy", "overloaded"
    QHash<QString, OpsServiceState> services; // by service name: "images", "search", ...
};

// nullopt when the header is not of that form.
std::optional<OpsThrottling> ParseOpsThrottling(const QByteArray &header);

// The service a request path belongs to: "search" for published-data/search,
// "images" for published-data/images, "retrieval" for the rest of
// published-data, "inpadoc" for family and legal, else "other".
QString OpsServiceOf(const QString &path);

// Retry-After of the service, in milliseconds; nullopt when it is not a
// non-negative number. Capped at one hour.
std::optional<qint64> ParseOpsRetryAfterMs(const QByteArray &value);

// What an X-Rejection-Reason says about the quota.
enum class OpsQuota { NotSpent, HourSpent, WeekSpent };
OpsQuota OpsQuotaFromRejection(const QByteArray &reason);
