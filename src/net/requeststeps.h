#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QNetworkRequest;
class QObject;
class QUrl;

// Two steps around an engine's request that a source of rows brings for the
// addresses it owns (the OPS access token, see sourcerules.h): one before
// the request leaves, one when the answer is an error.

// Before sending: false when the gate lets the request go at once; true when
// it holds it, and then calls proceed later, on context's thread, with an
// empty error (send now) or the text the row fails with.
using Proceed = std::function<void(const QString &error)>;
using SendGate = std::function<bool(const QUrl &url, QObject *context, Proceed proceed)>;

// An error answer (HTTP status 400 and up) of an address the rule concerns
// is read (its first BodyBytes) before the row is marked, and the rule says
// whether the request is sent again (not counted as a failure) or the row
// fails as any refused row does.
enum class ErrorVerdict { Fail, Repeat };
struct ErrorAnswerRule
{
    std::function<ErrorVerdict(const QNetworkRequest &sent, int status, const QByteArray &bodyStart)> judge;
    static constexpr qsizetype BodyBytes = 64 * 1024;
    // Repeats in a row for one request at the most.
    static constexpr int MaxRepeats = 2;
};

// Changes made to a request before it is sent (the bearer token).
using RequestDecorator = std::function<void(QNetworkRequest &request)>;
