/*
 * Implements BrowserPane in memory for tests. navigate looks the address up in pages and marks the
 * pane busy. After the page's loadMs, a single-shot timer emits documentComplete once per frame
 * and then once for the whole page. Reads, input fills and clicks answer on the next event loop
 * turn, and a click with a target starts a new navigation after answering. Navigations and the
 * calls made by the code under test are recorded in public fields for the test to check.
 */
#pragma once

#include "browser/browserpane.h"

#include <QHash>
#include <QMap>
#include <QTimer>

// A scripted browser pane: each address has a page with a snapshot, a load
// time, frames and links that navigate when clicked. Unknown addresses load
// an empty document; about:blank loads the blank page.
class FakePane final : public BrowserPane
{
public:
    struct Page
    {
        DocumentSnapshot snapshot;
        int frames = 0;
        int loadMs = 5;
        bool neverFinishes = false;
        QMap<int, QString> links;              // anchor index -> address it leads to
        QMap<int, QString> inputTargets;       // INPUT index -> address a click leads to
        QMap<QString, QString> elementTargets; // element id -> address a click leads to
    };

    // Builds a page with a document and the given markup; the other fields keep their defaults, so
    // it loads in 5 ms with no links.
    static Page page(const QString &markup, int frames = 1)
    {
        Page p;
        p.snapshot.hasDocument = true;
        p.snapshot.markup = markup;
        p.frames = frames;
        return p;
    }

    QHash<QString, Page> pages;
    QStringList navigations;

    void navigate(const QString &address) override
    {
        navigations.append(address);
        // Each navigation bumps the generation, so a pending timer from an earlier navigation sees
        // the mismatch and emits nothing; a navigation started mid-load replaces the old one.
        const int generation = ++m_generation;
        m_address = address;
        // Neither fallback page has frames, so each completes with a single
        // documentComplete(true).
        m_current = pages.value(address,
                                address == QLatin1String("about:blank")
                                    ? page(QStringLiteral("<html><head></head><body></body></html>"), 0)
                                    : page(QStringLiteral("<html><body>unknown</body></html>"), 0));
        m_busy = true;
        // busy stays true, and no signal is ever emitted for this page.
        if (m_current.neverFinishes)
            return;
        QTimer::singleShot(m_current.loadMs, this, [this, generation, address] {
            if (generation != m_generation)
                return;
            // Frame completions come first, with false; for frames = 2 the order is false, false,
            // true.
            for (int i = 0; i < m_current.frames; ++i)
                emit documentComplete(false, address);
            // Cleared before the final signal, so its handlers already see busy() return false.
            m_busy = false;
            emit documentComplete(true, address);
        });
    }
    bool busy() const override { return m_busy; }
    QString address() const override { return m_address; }
    void goBack() override { }
    void goForward() override { }
    // Only counted; the page is not reloaded and no signal follows.
    void refresh() override { ++refreshes; }
    void setSilent(bool silent) override { this->silent = silent; }
    void setCancelledAddressPart(const QString &part) override { cancelledPart = part; }
    void setNullPageDialogs(bool enabled) override { nullDialogs = enabled; }
    void readDocument(DocumentSnapshot::Parts, std::function<void(const DocumentSnapshot &)> answer) override
    {
        // Copied now, so a navigation before the answer arrives does not change what is answered;
        // the requested parts are ignored.
        const DocumentSnapshot snapshot = m_current.snapshot;
        QTimer::singleShot(0, this, [answer, snapshot] { answer(snapshot); });
    }
    void clickAnchor(int index, const QString &) override
    {
        // Indexes without a link do nothing.
        if (m_current.links.contains(index))
            navigate(m_current.links.value(index));
    }

    void fillInputs(const QList<InputValue> &values, int clickIndex, std::function<void(bool)> answer) override
    {
        // Values are recorded on every call, even when the click index is -1 or out of range.
        filled.append(values);
        const bool clicked = clickIndex >= 0 && clickIndex < m_current.snapshot.inputs.size();
        if (clicked)
            clickedInputs.append(clickIndex);
        // An index with no target yields an empty string, so the click is answered but nothing
        // navigates.
        const QString target = m_current.inputTargets.value(clickIndex);
        QTimer::singleShot(0, this, [this, answer, clicked, target] {
            // The answer is delivered before the navigation starts.
            answer(clicked);
            if (clicked && !target.isEmpty())
                navigate(target);
        });
    }
    void clickElement(const QString &id, std::function<void(bool)> answer) override
    {
        // Only ids listed in elementTargets count as clicked; an entry with an empty address is
        // clicked without navigating.
        const bool clicked = m_current.elementTargets.contains(id);
        if (clicked)
            clickedElements.append(id);
        const QString target = m_current.elementTargets.value(id);
        QTimer::singleShot(0, this, [this, answer, clicked, target] {
            answer(clicked);
            if (clicked && !target.isEmpty())
                navigate(target);
        });
    }

    QList<QList<InputValue>> filled; // each fillInputs call's values
    QList<int> clickedInputs;
    QStringList clickedElements;
    int refreshes = 0;
    bool silent = false;
    bool nullDialogs = false;
    QString cancelledPart;

private:
    Page m_current;
    QString m_address;
    bool m_busy = false;
    int m_generation = 0;
};
