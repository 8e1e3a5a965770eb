#include "app/mainwindowfactories.h"

#include "app/formregistry.h"
#include "app/mainwindows.h"

// A form name without a factory opens a temporary placeholder window.
void InstallMainWindowFactories()
{
}
