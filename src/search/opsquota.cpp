/*
 * Reads the three quota headers of an OPS answer into optional byte counts and writes them as
 * text. OpsQuotaMeter keeps the last figure of each and emits changed only when a figure actually
 * differs.
 */
#include "search/opsquota.h"

#include "base/regularfile.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
std::optional<qint64> bytesOf(const QByteArray &value)
{
    const QByteArray trimmed = value.trimmed();
    // A sign is refused here, so "-5" or "+5" give nullopt; surrounding whitespace has already
    // been trimmed, and any other non-numeric value fails toLongLong.
    if (trimmed.isEmpty() || trimmed.front() == '-' || trimmed.front() == '+')
        return std::nullopt;
    bool ok = false;
    const qint64 bytes = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(bytes) : std::nullopt;
}
}

OpsQuotaUse ReadOpsQuotaUse(const std::function<QByteArray(const QByteArray &name)> &header)
{
    return {bytesOf(header("X-IndividualQuotaPerHour-Used")), bytesOf(header("X-RegisteredQuotaPerWeek-Used")),
            bytesOf(header("X-RegisteredPayingQuotaPerWeek-Used"))};
}

QString OpsQuotaSizeText(qint64 bytes)
{
    // The unit follows the rounded figure: 1023.96 MB is "1.0 GB", not "1024.0 MB".
    const qint64 kilobytes = (bytes + 1023) / 1024;
    // Kilobytes round up: 1 byte is "1 KB", 0 is "0 KB", and 1048575 bytes become 1024 KB, so they
    // go on to MB.
    if (kilobytes < 1024)
        return QStringLiteral("%1 KB").arg(kilobytes);
    // Adding half a megabyte (2^19) before the shift rounds to the nearest tenth of a MB: 36700160
    // bytes give 350 tenths, "35.0 MB".
    const qint64 tenthsOfMB = (bytes * 10 + (qint64(1) << 19)) >> 20;
    // 10240 tenths is 1024.0 MB, so a figure that rounds to it is written in GB.
    if (tenthsOfMB < 10240)
        return QString::number(double(tenthsOfMB) / 10, 'f', 1) + QStringLiteral(" MB");
    // The same rounding to tenths, with half a gigabyte (2^29).
    const qint64 tenthsOfGB = (bytes * 10 + (qint64(1) << 29)) >> 30;
    return QString::number(double(tenthsOfGB) / 10, 'f', 1) + QStringLiteral(" GB");
}

QString OpsQuotaText(const OpsQuotaUse &use)
{
    QStringList parts;
    // Figures are listed week first, then the paying week, then the hour.
    if (use.weekUsed)
        parts << QCoreApplication::translate("OpsQuota", "本周已用 %1 / %2")
                     .arg(OpsQuotaSizeText(*use.weekUsed), BoundSizeText(OpsFreeWeekBytes));
    if (use.payingWeekUsed)
        parts << QCoreApplication::translate("OpsQuota", "付费配额本周已用 %1")
                     .arg(OpsQuotaSizeText(*use.payingWeekUsed));
    if (use.hourUsed)
        parts << QCoreApplication::translate("OpsQuota", "本小时已用 %1").arg(OpsQuotaSizeText(*use.hourUsed));
    if (parts.isEmpty())
        return {};
    return QCoreApplication::translate("OpsQuota", "OPS配额：%1")
        .arg(parts.join(QCoreApplication::translate("OpsQuota", "，")));
}

OpsQuotaMeter::OpsQuotaMeter(QObject *parent)
    : QObject(parent)
{
}

void OpsQuotaMeter::observe(const OpsQuotaUse &seen)
{
    // Starts from the last figures, so a figure the answer lacks keeps its old value.
    OpsQuotaUse next = m_use;
    if (seen.hourUsed)
        next.hourUsed = seen.hourUsed;
    if (seen.weekUsed)
        next.weekUsed = seen.weekUsed;
    if (seen.payingWeekUsed)
        next.payingWeekUsed = seen.payingWeekUsed;
    // An answer repeating the known figures emits nothing.
    if (next == m_use)
        return;
    m_use = next;
    emit changed();
}

void OpsQuotaMeter::observe(const std::function<QByteArray(const QByteArray &name)> &header)
{
    observe(ReadOpsQuotaUse(header));
}
