#pragma once

#include <QtGlobal>

// Says on stderr, when it goes out of scope, what the run's OPS answers
// last said the account has spent ("OPS配额：本周已用 1.2 GB / 4 GB，…");
// nothing when no answer gave a figure. One at the top of a subcommand that
// asks the service covers every way out of it.
class OpsQuotaLineAtEnd final
{
public:
    OpsQuotaLineAtEnd() = default;
    ~OpsQuotaLineAtEnd();
    Q_DISABLE_COPY_MOVE(OpsQuotaLineAtEnd)
};
