#pragma once

#include "shell/programservices.h"

// The composition root's services as a test uses them: download queues
// without a download client, so the downloads send no browser cookies.
// Kept until the process ends, as the program's own are.
inline ProgramServices &TestServices()
{
    static auto *services = new ProgramServices;
    return *services;
}
