#pragma once

// Whether any download may be running: more than one Downloader slot exists,
// or the single-connection client is still executing, or the dispatcher is on.
// The engines answer it; commands that rewrite the list refuse to run while it
// is true.
class DownloadsActive
{
public:
    virtual ~DownloadsActive() = default;
    virtual bool downloadsActive() const = 0;
};

// The rule itself, for whoever holds the three facts. Slots are counted with
// the design-time instance, so 1 means no parallel download runs.
inline bool DownloadsActiveRule(int downloaderSlots, bool clientExecuting, bool dispatcherOn)
{
    return downloaderSlots > 1 || clientExecuting || dispatcherOn;
}

// Nothing is running: for a list that no engine serves, and for tests.
class NoDownloadsActive final : public DownloadsActive
{
public:
    bool downloadsActive() const override { return false; }
};
