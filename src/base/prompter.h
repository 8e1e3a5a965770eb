#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Every message box, question, input box and file or folder dialog goes
// through the current prompter, so the texts can be checked without a screen.
class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual void info(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    virtual bool ask(const QString &text) = 0; // true: yes
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &defaultText = {}) = 0;
    virtual std::optional<QString> saveFile(const QString &title, const QString &filter,
                                            const QString &startPath = {}) = 0;
    virtual std::optional<QStringList> openFiles(const QString &title, const QString &filter,
                                                 const QString &startPath = {}) = 0;
    virtual std::optional<QString> pickFolder(const QString &title, const QString &startPath,
                                              bool includeFiles = false) = 0;
};

// The prompter in force: a replacement set with setPrompter, else the one the
// program installs at start-up (the dialogs), else one that only writes the
// messages to standard error and answers no.
Prompter &prompter();
// Installs the program's own prompter (not owned); done once by the
// composition root.
void setDefaultPrompter(Prompter *installed);
// Replaces the prompter in force (not owned); nullptr restores the default.
void setPrompter(Prompter *replacement);
