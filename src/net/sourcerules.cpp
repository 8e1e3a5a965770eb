/*
 * Keeps the sources' rule sets in the order they were added. Questions about an address go to the
 * first source whose owns accepts it, so a source without owns never matches by address. Questions
 * about a key go to every source: pauseOf stops at the first one that claims the key, while
 * noteRequest tells them all. An empty member falls back to plain behaviour: no key, answer not
 * read, request not held, Fail.
 */
#include "net/sourcerules.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

void SourceRuleBook::add(SourceRules rules)
{
    // push_back may reallocate, so pointers from rulesFor stay valid only until the next add.
    m_sources.push_back(std::move(rules));
}

const SourceRules *SourceRuleBook::rulesFor(const QUrl &url) const
{
    for (const SourceRules &source : m_sources) {
        if (source.owns && source.owns(url))
            return &source;
    }
    return nullptr;
}

QString SourceRuleBook::pacingKeyOf(const QUrl &url) const
{
    const SourceRules *rules = rulesFor(url);
    return rules && rules->pacingKey ? rules->pacingKey(url) : QString();
}

bool SourceRuleBook::observeAnswer(HostPacing &pacing, const QNetworkReply &reply) const
{
    const SourceRules *rules = rulesFor(reply.url());
    if (!rules || !rules->observeAnswer)
        return false;
    // Returning true makes the caller skip HTTP's Retry-After rule.
    rules->observeAnswer(pacing, reply);
    return true;
}

std::optional<SourcePause> SourceRuleBook::pauseOf(const QString &key) const
{
    for (const SourceRules &source : m_sources) {
        if (source.pauseOf) {
            if (auto pause = source.pauseOf(key))
                return pause;
        }
    }
    return std::nullopt;
}

void SourceRuleBook::noteRequest(const QString &key) const
{
    for (const SourceRules &source : m_sources) {
        if (source.noteRequest)
            source.noteRequest(key);
    }
}

bool SourceRuleBook::holdRequest(const QUrl &url, QObject *context, Proceed proceed) const
{
    const SourceRules *rules = rulesFor(url);
    if (!rules || !rules->sendGate)
        return false;
    QPointer<QObject> guard(context);
    // proceed is dropped once the context object is destroyed.
    return rules->sendGate(url, context, [guard, proceed = std::move(proceed)](const QString &error) {
        if (guard)
            proceed(error);
    });
}

void SourceRuleBook::decorate(QNetworkRequest &request) const
{
    if (const SourceRules *rules = rulesFor(request.url()); rules && rules->decorate)
        rules->decorate(request);
}

bool SourceRuleBook::judgesErrorAnswer(const QUrl &url) const
{
    const SourceRules *rules = rulesFor(url);
    return rules && rules->errorAnswer.judge;
}

ErrorVerdict SourceRuleBook::judgeErrorAnswer(const QNetworkRequest &sent, int status,
                                              const QByteArray &bodyStart) const
{
    const SourceRules *rules = rulesFor(sent.url());
    return rules && rules->errorAnswer.judge ? rules->errorAnswer.judge(sent, status, bodyStart) : ErrorVerdict::Fail;
}
