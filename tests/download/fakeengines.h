#pragma once

#include "download/downloadengine.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <functional>
#include <utility>

// An engine that downloads nothing: the test ends each slot's download with
// the state it chooses. Like the real engines it sets Busy as a download
// starts; the single-connection one clears it at the end.
class FakeEngine final : public DownloadEngine
{
public:
    FakeEngine(DownloadList &list, DownloadContext &context, bool single)
        : m_list(list)
        , m_context(context)
        , m_single(single)
    {
    }

    void startRow(int slot, int row, const QString &, const QString &) override
    {
        m_running.insert(slot, row);
        started.append(row);
        m_context.setBusy(true);
    }
    bool slotExists(int slot) const override { return m_running.contains(slot); }
    int runningSlots() const override { return int(m_running.size()); }
    void stopAll() override
    {
        for (const int row : std::as_const(m_running))
            m_list.setState(row, DownloadState::Failed);
        m_running.clear();
    }
    void setDownloadClient(DownloadClient *) override { }
    void onSlotFreed(QObject *receiver, std::function<void(int slot)> freed) override
    {
        m_freed.append({receiver, std::move(freed)});
    }

    // The slot's download ends with the row in state; the slot is free now,
    // its listeners hear of it once the event loop runs.
    void end(int slot, DownloadState state)
    {
        const int row = m_running.take(slot);
        m_list.setState(row, state);
        m_context.markCompletion();
        if (m_single)
            m_context.setBusy(false);
        for (const auto &[receiver, freed] : std::as_const(m_freed))
            QMetaObject::invokeMethod(
                receiver, [freed, slot] { freed(slot); }, Qt::QueuedConnection);
    }

    QList<int> started; // rows in the order they were started

private:
    DownloadList &m_list;
    DownloadContext &m_context;
    const bool m_single;
    QMap<int, int> m_running; // slot -> row
    QList<std::pair<QObject *, std::function<void(int)>>> m_freed;
};

// Makes the fake engines and keeps where they are, for the test to drive.
struct FakeEngines
{
    FakeEngine *single = nullptr;
    FakeEngine *parallel = nullptr;

    DownloadEngineFactory factory()
    {
        return [this](DownloadList &list, DownloadContext &context) {
            DownloadEngines engines{std::make_unique<FakeEngine>(list, context, true),
                                    std::make_unique<FakeEngine>(list, context, false)};
            single = static_cast<FakeEngine *>(engines.single.get());
            parallel = static_cast<FakeEngine *>(engines.parallel.get());
            return engines;
        };
    }
};
