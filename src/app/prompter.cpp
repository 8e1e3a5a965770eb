/*
 * Hands out the prompter in use: the replacement when one is set, else a dialog prompter made on
 * first use and kept for the whole run.
 */
#include "app/prompter.h"

#include "app/dialogprompter.h"

namespace {
Prompter *g_override = nullptr;
}

Prompter &prompter()
{
    if (g_override)
        return *g_override;
    static DialogPrompter dialogs;
    return dialogs;
}

void setPrompter(Prompter *replacement)
{
    // Passing null goes back to the dialogs.
    g_override = replacement;
}
