/*
 * Implements the shared download state and SecondsApart, which compares two readings taken as
 * seconds since midnight.
 */
#include "download/downloadcontext.h"

#include "base/clock.h"
#include "download/soundcues.h"
#include "download/reservationjournal.h"

#include <cmath>

namespace {
constexpr double SecondsPerDay = 86400.0;
}

double SecondsApart(double a, double b)
{
    const double apart = std::fabs(a - b);
    // For readings of 86399 and 1, the difference is 86398, which is over half a day, so the
    // result is 86400 - 86398 = 2.
    return apart > SecondsPerDay / 2 ? std::fabs(SecondsPerDay - apart) : apart;
}

DownloadContext::DownloadContext(QObject *parent)
    : DownloadContext(nullptr, parent)
{
}

DownloadContext::DownloadContext(std::shared_ptr<const DownloadRules> rules, QObject *parent)
    : QObject(parent)
    , m_rules(rules ? std::move(rules) : std::make_shared<const DownloadRules>())
    , m_pacing(&m_rules->requests())
{
}

DownloadContext::~DownloadContext() = default;

std::shared_ptr<ReservationJournal> DownloadContext::reservations()
{
    // The journal is made on the first call and the same one is shared afterwards.
    if (!m_reservations)
        m_reservations = std::make_shared<ReservationJournal>();
    return m_reservations;
}

void DownloadContext::markCompletion()
{
    m_lastCompletionTime = appClock().secondsSinceMidnight();
}

void DownloadContext::playCue(int cue)
{
    if (!m_soundCues)
        return;
    if (m_cuePlayer)
        m_cuePlayer(cue);
}

void DownloadContext::setCuePlayer(std::function<void(int)> player)
{
    m_cuePlayer = std::move(player);
}

void DownloadContext::locate(int row)
{
    if (m_autoLocate && row >= 0)
        emit locateRow(row);
}
