/*
 * Runs the installers in this order, handing three of them the one ProgramServices instance, and
 * finally makes CurrentAboutFacts the about box's provider.
 */
#include "shell/composition.h"

#include "base/aboutinfo.h"
#include "shell/aboutfacts.h"
#include "shell/mainwindowfactories.h"
#include "shell/opswiring.h"
#include "shell/programservices.h"
#include "shell/toolsentries.h"

void ComposeProgram()
{
    InstallOpsWiring();
    InstallMainWindowFactories(ProgramServices::program());
    InstallCacheTools(ProgramServices::program());
    InstallPageJoinEntries(ProgramServices::program());
    SetAboutFactsProvider(CurrentAboutFacts);
}
