/*
 * Holds the installed send gate and error-answer rule in function-local statics. HoldRequest wraps
 * proceed so that it is dropped once the context object is destroyed, and judging falls back to
 * Fail when the rule does not apply.
 */
#include "net/requeststeps.h"

#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace {
SendGate &gate()
{
    static SendGate installed;
    return installed;
}

ErrorAnswerRule &rule()
{
    static ErrorAnswerRule installed;
    return installed;
}
}

void SetSendGate(SendGate installed)
{
    gate() = std::move(installed);
}

bool HoldRequest(const QUrl &url, QObject *context, Proceed proceed)
{
    if (!gate())
        return false;
    // The QPointer turns null when the context is destroyed, so a late gate callback does nothing.
    QPointer<QObject> guard(context);
    return gate()(url, context, [guard, proceed = std::move(proceed)](const QString &error) {
        if (guard)
            proceed(error);
    });
}

void SetErrorAnswerRule(ErrorAnswerRule installed)
{
    rule() = std::move(installed);
}

bool JudgesErrorAnswer(const QUrl &url)
{
    return rule().concerns && rule().judge && rule().concerns(url);
}

ErrorVerdict JudgeErrorAnswer(const QNetworkRequest &sent, int status, const QByteArray &bodyStart)
{
    return JudgesErrorAnswer(sent.url()) ? rule().judge(sent, status, bodyStart) : ErrorVerdict::Fail;
}
