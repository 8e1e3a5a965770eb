/*
 * Builds both real engines over the same list and context.
 */
#include "download/downloadengine.h"

#include "download/parallelengine.h"
#include "download/singleengine.h"

DownloadEngines RealDownloadEngines(DownloadList &list, DownloadContext &context)
{
    return {std::make_unique<SingleEngine>(list, context), std::make_unique<ParallelEngine>(list, context)};
}
