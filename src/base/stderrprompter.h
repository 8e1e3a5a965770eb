#pragma once

#include "base/prompter.h"

#include <QString>

// Output helpers: results on stdout, progress and messages on stderr, UTF-8,
// one line each.
void PrintOut(const QString &line);
void PrintErr(const QString &line);

// The prompter without windows (the subcommands', and the default until the
// program installs its dialogs): message boxes become lines on stderr,
// questions get a fixed answer and every dialog is cancelled.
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
    bool m_answerYes;
};
