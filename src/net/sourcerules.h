#pragma once

#include "net/requeststeps.h"

#include <QString>

#include <functional>
#include <vector>

class HostPacing;
class QNetworkReply;
class QNetworkRequest;
class QObject;
class QUrl;

// What one source of rows (the OPS service) does differently with the
// engines' requests to the addresses it owns. Each member may be left empty;
// for an address the source does not own none is asked.
struct SourceRules
{
    QString name;
    // The addresses the rules concern. Asked for every waiting row the
    // dispatcher looks at: keep it cheap.
    std::function<bool(const QUrl &url)> owns;
    // The pacing key of an owned address (a server and one of its services);
    // empty: the server's key.
    std::function<QString(const QUrl &url)> pacingKey;
    // Reads an answer of an owned address; HTTP's own Retry-After rule is
    // then not applied.
    std::function<void(HostPacing &pacing, const QNetworkReply &reply)> observeAnswer;
    SendGate sendGate;
    RequestDecorator decorate;
    ErrorAnswerRule errorAnswer;
};

// The rule sets of the program's sources of rows, built once where the
// program is put together and handed to the host pacing, the engines and
// their network manager. Empty, every request follows HTTP's rules alone.
class SourceRuleBook
{
public:
    // Where two sources own an address, the one added first decides.
    void add(SourceRules rules);
    // The rules of the source that owns the address; null when none does.
    const SourceRules *rulesFor(const QUrl &url) const;

    // The pacing key the owning source gives the address; empty when none.
    QString pacingKeyOf(const QUrl &url) const;
    // True when the owning source has read the answer.
    bool observeAnswer(HostPacing &pacing, const QNetworkReply &reply) const;
    // The owning source's send gate (see SendGate); proceed is never called
    // after context is gone.
    bool holdRequest(const QUrl &url, QObject *context, Proceed proceed) const;
    void decorate(QNetworkRequest &request) const;
    // True when an error answer of the address is to be judged.
    bool judgesErrorAnswer(const QUrl &url) const;
    ErrorVerdict judgeErrorAnswer(const QNetworkRequest &sent, int status, const QByteArray &bodyStart) const;

private:
    std::vector<SourceRules> m_sources;
};
