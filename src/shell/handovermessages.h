#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// What a later start of the windows asks of the copy that runs, and the
// answer it gets; each travels as one HandOverFrame message.

struct HandOverRequest
{
    // The options this start was given, as it would use them; those it was
    // not given take what the running copy uses.
    std::optional<QString> searchHost;
    std::optional<QString> opsHost;
    std::optional<QString> language; // "zh" or "en"
    // --download-list FILE as an absolute path; empty: raise the launcher.
    QString downloadList;
    // When the start stops waiting for the answer, on the system's
    // monotonic clock (QDeadlineTimer::deadline()): a request read later,
    // by a copy that was stopped meanwhile, is not taken, as the start has
    // said it was not.
    qint64 answerBy = 0;
};

// What the running copy uses, compared with a request's options.
struct RunningCopyFacts
{
    QString searchHost;
    QString opsHost;
    QString language;
};

// The first option of a request that differs from the running copy's.
struct HandOverRefusal
{
    QString option; // "--search-host", "--ops-host" or "--language"
    QString running;
    QString asked;
};

struct HandOverAnswer
{
    std::optional<HandOverRefusal> refusal; // none: the request is taken
};

QJsonObject RequestToJson(const HandOverRequest &request);
// Nothing for an object that is no request of this program's version: a
// missing or other version, a field of the wrong type, an unknown
// language, a list path that is not absolute, no time to answer by.
std::optional<HandOverRequest> RequestFromJson(const QJsonObject &object);

QJsonObject AnswerToJson(const HandOverAnswer &answer);
std::optional<HandOverAnswer> AnswerFromJson(const QJsonObject &object);

// Addresses count as the same service when they are the same URL, the
// scheme's and host's letter case aside ("HTTP://Example.org" is
// "http://example.org").
std::optional<HandOverRefusal> RefusalFor(const HandOverRequest &request, const RunningCopyFacts &running);
