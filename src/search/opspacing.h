#pragma once

#include <QString>

class DownloadRules;
class OpsConnection;

// Registers the OPS source with the downloads' rules: its request steps
// (OpsRequestRules, the token) and these:
// - an address under the OPS base is paced by its server and service
//   ("http://host:port/images"), never by the server alone;
// - the rows of a service wait in the connection's pacing
//   (OpsServicePacing), the one its searches and analysis wait in: every
//   OPS answer's X-Throttling-Control spaces each service's requests; a
//   black service pauses until its Retry-After (milliseconds);
// - 403 with X-Rejection-Reason IndividualQuotaPerHour pauses the OPS rows
//   until the next full hour (they go back to waiting);
//   RegisteredQuotaPerWeek fails them with "OPS配额已用完", which auto
//   re-download leaves alone; both are said in the status bar;
// - a row refused with 400 (the token no longer valid) gets a new token and
//   one more try.
// Other servers' rows are not touched.
void AddOpsRules(DownloadRules &rules, OpsConnection &connection);

// The status-bar texts.
QString OpsHourQuotaText(); // with "%1" for the seconds left
QString OpsWeekQuotaText();
QString OpsBusyText(); // with "%1" for the seconds left
