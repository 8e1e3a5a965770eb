#pragma once

#include <cstddef>

class StopRequest;

// The memory the recognisers share, however many threads they run on: each
// takes its model's when it starts and a page's while it reads that page,
// so that the program's peak stays within the budget on a machine of any
// size. A page waits for what others give back.
class MemoryBudget final
{
public:
    MemoryBudget(std::size_t bytes, StopRequest &stop);
    MemoryBudget(const MemoryBudget &) = delete;
    MemoryBudget &operator=(const MemoryBudget &) = delete;

    // Takes bytes whether they fit or not: what the program holds already,
    // the first recogniser's model.
    void take(std::size_t bytes);
    // What is not taken.
    std::size_t left();
    // A page's bytes: waits until they fit, or until no other page is being
    // read (a page larger than what is left then goes alone). False, with
    // nothing taken, on a stop.
    bool takeForPage(std::size_t bytes);
    void pageDone(std::size_t bytes);

private:
    StopRequest &m_stop;
    const std::size_t m_total;
    std::size_t m_taken = 0; // by models and pages, under the stop's lock
    int m_pages = 0;         // pages being read
};

// The program's resident memory now; 0 where it cannot be told.
std::size_t ResidentBytes();
