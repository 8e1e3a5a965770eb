/*
 * Declares FakePrompter, which records prompts and answers them from a queue. The file also
 * declares QDebug and QTest printers for its Call record, so that comparisons of calls() in tests
 * print readable (kind, text) pairs on failure.
 */
#pragma once

#include "base/prompter.h"

#include <QList>
#include <QQueue>
#include <QVariant>

// Records every prompt as (kind, text) and answers from queued replies.
// Kinds: "info", "error", "ask", "input", "saveFile", "openFiles",
// "pickFolder". An empty queue answers no / cancel.
class FakePrompter final : public Prompter
{
public:
    // One logged prompt. The kind is the method's name, and the text is its message, prompt or
    // dialog title; the remaining arguments are not kept.
    struct Call
    {
        QString kind;
        QString text;
        // Both fields must match, which lets QCOMPARE check a whole QList<Call> against an
        // expected list.
        bool operator==(const Call &other) const { return kind == other.kind && text == other.text; }
    };

    FakePrompter();           // installs itself
    ~FakePrompter() override; // restores the default

    // One queued answer is used per ask, input, saveFile, openFiles or pickFolder call. info and
    // error consume none.
    void queueAnswer(const QVariant &answer) { m_answers.enqueue(answer); }
    const QList<Call> &calls() const { return m_calls; }
    // The text of every logged call, in call order, with the kinds dropped.
    QStringList texts() const;
    // Resets both the log and any unused answers. lastPickFolderStart keeps its value.
    void clear()
    {
        m_calls.clear();
        m_answers.clear();
    }

    void info(const QString &text) override;
    void error(const QString &text) override;
    bool ask(const QString &text) override;
    std::optional<QString> input(const QString &prompt, const QString &defaultText) override;
    std::optional<QString> saveFile(const QString &title, const QString &filter, const QString &startPath) override;
    std::optional<QStringList> openFiles(const QString &title, const QString &filter,
                                         const QString &startPath) override;
    std::optional<QString> pickFolder(const QString &title, const QString &startPath, bool includeFiles) override;

    // Stays empty until pickFolder runs.
    QString lastPickFolderStart;

private:
    QVariant next();

    QList<Call> m_calls;
    QQueue<QVariant> m_answers;
};

QDebug operator<<(QDebug debug, const FakePrompter::Call &call);
namespace QTest {
char *toString(const FakePrompter::Call &call);
}
