/*
 * Declares the Prompter that answers its seven overridden calls with real Qt dialogs: two kinds of
 * message, a yes/no question, a line of text, file names to save or open, and a folder. Each call
 * returns what the user chose.
 */
#pragma once

#include "base/prompter.h"

// The prompter that shows real Qt dialogs, owned by the active window.
class DialogPrompter final : public Prompter
{
public:
    void info(const QString &text) override;
    void error(const QString &text) override;
    bool ask(const QString &text) override;
    std::optional<QString> input(const QString &prompt, const QString &defaultText) override;
    std::optional<QString> saveFile(const QString &title, const QString &filter, const QString &startPath) override;
    std::optional<QStringList> openFiles(const QString &title, const QString &filter,
                                         const QString &startPath) override;
    std::optional<QString> pickFolder(const QString &title, const QString &startPath, bool includeFiles) override;
};
