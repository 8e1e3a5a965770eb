#pragma once

class BrowserPane;
class PatentList;

// HarvestResultPage: reads the result list the pane holds at this moment and
// appends its patents to the list (known keys and records without a detail
// address are skipped). A page that is not a result list adds nothing.
// Returns how many rows were added.
int HarvestResultPage(BrowserPane *pane, PatentList &list);
