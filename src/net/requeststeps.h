#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QNetworkRequest;
class QObject;
class QUrl;

// Two steps around an engine's request that a higher layer installs for the
// addresses it knows (the OPS access token): one before the request leaves,
// one when the answer is an error.

// Before sending: false when the gate lets the request go at once; true when
// it holds it, and then calls proceed later, on context's thread, with an
// empty error (send now) or the text the row fails with. Never called after
// context is gone.
using Proceed = std::function<void(const QString &error)>;
using SendGate = std::function<bool(const QUrl &url, QObject *context, Proceed proceed)>;
void SetSendGate(SendGate gate);
bool HoldRequest(const QUrl &url, QObject *context, Proceed proceed);

// An error answer (HTTP status 400 and up) of an address the installed rule
// concerns is read (its first BodyBytes) before the row is marked, and the
// rule says whether the request is sent again (not counted as a failure) or
// the row fails as any refused row does.
enum class ErrorVerdict { Fail, Repeat };
struct ErrorAnswerRule
{
    std::function<bool(const QUrl &url)> concerns;
    std::function<ErrorVerdict(const QNetworkRequest &sent, int status, const QByteArray &bodyStart)> judge;
    static constexpr qsizetype BodyBytes = 64 * 1024;
    // Repeats in a row for one request at the most.
    static constexpr int MaxRepeats = 2;
};
void SetErrorAnswerRule(ErrorAnswerRule rule);
// True when an error answer of the address is to be judged.
bool JudgesErrorAnswer(const QUrl &url);
ErrorVerdict JudgeErrorAnswer(const QNetworkRequest &sent, int status, const QByteArray &bodyStart);
