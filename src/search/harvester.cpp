/*
 * Snapshots the pane's result table, parses it with HarvestRecords and passes the records to the
 * list's addRecords.
 */
#include "search/harvester.h"

#include "browser/browserpane.h"
#include "search/harvestrules.h"
#include "search/patentlist.h"

int HarvestResultPage(BrowserPane *pane, PatentList &list)
{
    if (!pane)
        return 0;
    const DocumentSnapshot snapshot = ReadDocumentWaiting(pane, DocumentSnapshot::ResultTable);
    return list.addRecords(HarvestRecords(snapshot));
}
