/*
 * Prompter for the subcommands. info and error go to stderr; ask prints its question and returns
 * the answer fixed at construction; every input, file or folder request returns nullopt, as a
 * cancelled dialog would.
 */
#pragma once

#include "base/prompter.h"
#include "cli/subcommands.h"

// The subcommands' prompter: message boxes become lines on stderr, questions
// get a fixed answer and every dialog is cancelled.
class StderrPrompter final : public Prompter
{
public:
    explicit StderrPrompter(bool answerYes = false)
        : m_answerYes(answerYes)
    {
    }
    void info(const QString &text) override { PrintErr(text); }
    void error(const QString &text) override { PrintErr(text); }
    bool ask(const QString &text) override
    {
        PrintErr(text);
        return m_answerYes;
    }
    std::optional<QString> input(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &) override { return std::nullopt; }
    std::optional<QStringList> openFiles(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> pickFolder(const QString &, const QString &, bool) override { return std::nullopt; }

private:
    // The answer to every ask; false unless the constructor was given true.
    bool m_answerYes;
};
