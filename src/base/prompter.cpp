#include "base/prompter.h"

#include <QDebug>

namespace {
// Until the program installs its own: says what it would show on standard
// error and answers every question with "no".
class SilentPrompter final : public Prompter
{
public:
    void info(const QString &text) override { qInfo().noquote() << text; }
    void error(const QString &text) override { qWarning().noquote() << text; }
    bool ask(const QString &text) override
    {
        qInfo().noquote() << text;
        return false;
    }
    std::optional<QString> input(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &) override { return std::nullopt; }
    std::optional<QStringList> openFiles(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> pickFolder(const QString &, const QString &, bool) override { return std::nullopt; }
};

Prompter *g_default = nullptr;
Prompter *g_override = nullptr;
}

Prompter &prompter()
{
    if (g_override)
        return *g_override;
    if (g_default)
        return *g_default;
    static SilentPrompter silent;
    return silent;
}

void setDefaultPrompter(Prompter *installed)
{
    g_default = installed;
}

void setPrompter(Prompter *replacement)
{
    g_override = replacement;
}
