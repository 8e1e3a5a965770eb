/*
 * A Prompter test double that logs and scripts prompts. The constructor installs the object with
 * setPrompter(this), and the destructor calls setPrompter(nullptr), so only one should be alive at
 * a time. Each prompt method appends a (kind, text) Call. Methods that return something then take
 * the next queued answer. When the queue is empty, next() yields an invalid QVariant, which ask
 * turns into false and the optional-returning methods turn into std::nullopt.
 */
#include "fakeprompter.h"

#include <QDebug>
#include <QTest>

FakePrompter::FakePrompter()
{
    setPrompter(this);
}

FakePrompter::~FakePrompter()
{
    setPrompter(nullptr);
}

QStringList FakePrompter::texts() const
{
    QStringList list;
    for (const Call &call : m_calls)
        list.append(call.text);
    return list;
}

QVariant FakePrompter::next()
{
    // Answers come out in the order queueAnswer put them in. An empty queue gives a
    // default-constructed, invalid QVariant, and that is the cancel signal.
    return m_answers.isEmpty() ? QVariant() : m_answers.dequeue();
}

void FakePrompter::info(const QString &text)
{
    m_calls.append({QStringLiteral("info"), text});
}

void FakePrompter::error(const QString &text)
{
    m_calls.append({QStringLiteral("error"), text});
}

bool FakePrompter::ask(const QString &text)
{
    m_calls.append({QStringLiteral("ask"), text});
    // An invalid QVariant converts to false, so an unscripted ask answers no. queueAnswer(true)
    // makes it answer yes.
    return next().toBool();
}

std::optional<QString> FakePrompter::input(const QString &prompt, const QString &)
{
    m_calls.append({QStringLiteral("input"), prompt});
    const QVariant answer = next();
    // Only an invalid answer means cancel. A queued empty QString is still valid and comes back as
    // an empty string, not std::nullopt.
    if (!answer.isValid())
        return std::nullopt;
    return answer.toString();
}

std::optional<QString> FakePrompter::saveFile(const QString &title, const QString &, const QString &)
{
    m_calls.append({QStringLiteral("saveFile"), title});
    const QVariant answer = next();
    if (!answer.isValid())
        return std::nullopt;
    return answer.toString();
}

std::optional<QStringList> FakePrompter::openFiles(const QString &title, const QString &, const QString &)
{
    m_calls.append({QStringLiteral("openFiles"), title});
    const QVariant answer = next();
    if (!answer.isValid())
        return std::nullopt;
    return answer.toStringList();
}

std::optional<QString> FakePrompter::pickFolder(const QString &title, const QString &startPath, bool)
{
    m_calls.append({QStringLiteral("pickFolder"), title});
    // Each call overwrites the start path, so a test sees only the most recent pickFolder call's
    // path.
    lastPickFolderStart = startPath;
    const QVariant answer = next();
    if (!answer.isValid())
        return std::nullopt;
    return answer.toString();
}

QDebug operator<<(QDebug debug, const FakePrompter::Call &call)
{
    debug.nospace() << "(" << call.kind << ", " << call.text << ")";
    return debug;
}

char *QTest::toString(const FakePrompter::Call &call)
{
    // QTest calls this when QCOMPARE fails on Calls or lists of them. The string is copied with
    // qstrdup because QTest deletes what toString returns.
    return qstrdup(QStringLiteral("(%1, %2)").arg(call.kind, call.text).toUtf8().constData());
}
