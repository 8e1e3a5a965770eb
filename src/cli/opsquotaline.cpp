/*
 * On destruction, prints the program's last OPS quota text on stderr, unless empty.
 */
#include "cli/opsquotaline.h"

#include "cli/subcommands.h"
#include "search/opsquota.h"
#include "shell/programservices.h"

OpsQuotaLineAtEnd::~OpsQuotaLineAtEnd()
{
    const QString text = ProgramServices::program().opsQuota().text();
    if (!text.isEmpty())
        PrintErr(text);
}
