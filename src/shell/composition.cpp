#include "shell/composition.h"

#include "base/aboutinfo.h"
#include "shell/aboutfacts.h"
#include "shell/mainwindowfactories.h"
#include "shell/opswiring.h"
#include "shell/toolsentries.h"

void ComposeProgram()
{
    InstallOpsWiring();
    InstallMainWindowFactories();
    InstallCacheTools();
    InstallPageJoinEntries();
    SetAboutFactsProvider(CurrentAboutFacts);
}
