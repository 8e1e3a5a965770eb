#include "download/downloadengine.h"

#include "download/parallelengine.h"
#include "download/singleengine.h"

DownloadEngines RealDownloadEngines(DownloadList &list, DownloadSession &session)
{
    return {std::make_unique<SingleEngine>(list, session), std::make_unique<ParallelEngine>(list, session)};
}
