#include "base/prompter.h"

#include "base/stderrprompter.h"

namespace {
Prompter *g_default = nullptr;
Prompter *g_override = nullptr;
}

Prompter &prompter()
{
    if (g_override)
        return *g_override;
    if (g_default)
        return *g_default;
    // Until the program installs its own: the messages on stderr, "no" to
    // every question.
    static StderrPrompter withoutWindows;
    return withoutWindows;
}

void setDefaultPrompter(Prompter *installed)
{
    g_default = installed;
}

void setPrompter(Prompter *replacement)
{
    g_override = replacement;
}
