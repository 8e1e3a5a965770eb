/*
 * Keeps one byte count that every recogniser thread shares. The count changes only inside the stop
 * request's change and wait callbacks, so the budget and the stop share a lock. takeForPage holds
 * a page back until it fits or no other page is being read, and pageDone gives the bytes back.
 */
#include "memorybudget.h"

#include "stoprequest.h"

#include <cstdio>
#include <unistd.h>

MemoryBudget::MemoryBudget(std::size_t bytes, StopRequest &stop)
    : m_stop(stop)
    , m_total(bytes)
{
}

void MemoryBudget::take(std::size_t bytes)
{
    m_stop.change([&] { m_taken += bytes; });
}

std::size_t MemoryBudget::left()
{
    std::size_t left = 0;
    m_stop.change([&] { left = m_taken < m_total ? m_total - m_taken : 0; });
    return left;
}

bool MemoryBudget::takeForPage(std::size_t bytes)
{
    // Looked at and taken under one lock: no other page slips in between.
    return m_stop.wait([&] {
        // With 100 of 150 MiB taken, a 60 MiB page waits while another page is being read, but it
        // is taken when no other page is.
        if (m_taken + bytes > m_total && m_pages > 0)
            return false;
        m_taken += bytes;
        ++m_pages;
        return true;
    });
}

void MemoryBudget::pageDone(std::size_t bytes)
{
    m_stop.change([&] {
        // Clamped so that giving back more than is taken cannot wrap the unsigned count.
        m_taken -= bytes < m_taken ? bytes : m_taken;
        --m_pages;
    });
}

std::size_t ResidentBytes()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    return read ? std::size_t(resident) * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}
