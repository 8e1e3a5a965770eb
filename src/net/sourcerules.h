#pragma once

#include "net/requeststeps.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class HostPacing;
class QNetworkReply;
class QNetworkRequest;
class QObject;
class QUrl;

// A key's wait in a source's own pacing: the seconds left and what the
// status bar says of it ("%1" for the seconds).
struct SourcePause
{
    double seconds = 0;
    QString textWithSeconds;
};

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
    // Where the source paces its keys itself, in one pacing shared with its
    // requests outside the engines: a key's wait (nullopt: not its key), and
    // a request to the key starting now.
    std::function<std::optional<SourcePause>(const QString &key)> pauseOf;
    std::function<void(const QString &key)> noteRequest;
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
    // The wait of a key in the pacing of the source that paces it; nullopt
    // when none does. noteRequest tells that source of a request to the key.
    std::optional<SourcePause> pauseOf(const QString &key) const;
    void noteRequest(const QString &key) const;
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
