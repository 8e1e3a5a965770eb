#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What Open Patent Services says the account has spent, in bytes, as its
// answers carry it: X-IndividualQuotaPerHour-Used,
// X-RegisteredQuotaPerWeek-Used and, for paying accounts,
// X-RegisteredPayingQuotaPerWeek-Used. A figure the answer did not carry
// is nullopt.
struct OpsQuotaUse
{
    std::optional<qint64> hourUsed;
    std::optional<qint64> weekUsed;
    std::optional<qint64> payingWeekUsed;
    bool isEmpty() const { return !hourUsed && !weekUsed && !payingWeekUsed; }
    friend bool operator==(const OpsQuotaUse &, const OpsQuotaUse &) = default;
};

// The figures of one answer, given its header by name; a header that is
// missing or not a whole number of bytes gives none.
OpsQuotaUse ReadOpsQuotaUse(const std::function<QByteArray(const QByteArray &name)> &header);

// The free account's weekly allowance; the service gives no hourly one.
constexpr qint64 OpsFreeWeekBytes = qint64(4) << 30;

// A figure as the meter writes it: "512 KB" (a part of a KB counts as one),
// "35.0 MB", "1.2 GB".
QString OpsQuotaSizeText(qint64 bytes);
// The meter: "OPS配额：本周已用 1.2 GB / 4 GB，本小时已用 35.0 MB"; the paying
// quota's figure, when the service gives it, beside the free one ("付费配额
// 本周已用 …", no allowance: the service says none). Empty when nothing is
// known. Never says when the week's quota is released: the service does not.
QString OpsQuotaText(const OpsQuotaUse &use);

// The last figures of the account in this run, fed by every OPS answer (the
// client's and the download engines'); an answer without them (a cached one)
// changes nothing. One for the run, beside its OPS connection.
class OpsQuotaMeter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpsQuotaMeter)
public:
    explicit OpsQuotaMeter(QObject *parent = nullptr);

    // Takes each figure the answer carries in place of the last one.
    void observe(const OpsQuotaUse &seen);
    void observe(const std::function<QByteArray(const QByteArray &name)> &header);
    const OpsQuotaUse &use() const { return m_use; }
    QString text() const { return OpsQuotaText(m_use); }

signals:
    void changed();

private:
    OpsQuotaUse m_use;
};
