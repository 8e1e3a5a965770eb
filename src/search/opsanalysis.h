#pragma once

#include "record/patentfulltextfile.h"
#include "record/patentrecordfile.h"
#include "search/opsbiblio.h"

#include <QString>
#include <QStringList>

class OpsClient;
class QObject;

// The analysis of one patent of Open Patent Services: the images inquiry
// gives the pages of the whole document, one page address each.
struct OpsAnalysis
{
    QString status;                            // PatentStatus::Success, NoPdf or Failed
    QStringList pageAddresses;                 // "{base}/rest-services/<link>.pdf?Range=<k>"
    QString error;                             // why it failed, for the command line
    QList<PatentRecordFile::Section> sections; // of the whole document, in the service's order
    int pagesRefused = 0;                      // the pages a document claimed beyond MaxOpsDocumentPages (then Failed)
};

// "{base}/rest-services/published-data/publication/docdb/CC.NUMBER.KIND/images"
QString OpsImagesAddress(const QString &base, const OpsDocId &id);

// Sends the inquiry and lets events run until the answer, the time-out, the
// stop flag or the guard's end. No FullDocument instance or a 404: NoPdf;
// anything else that is not a usable answer: Failed.
OpsAnalysis AnalyseOpsPatent(OpsClient &client, const OpsDocId &id, int timeoutMs, const bool *stop = nullptr,
                             const QObject *guard = nullptr);

// The claims and description of one publication, asked when the analysis
// is to fetch full texts: the full-text inquiry, then each part it offers.
struct OpsFullTextFetch
{
    bool failed = false; // an answer that was no usable one: error says why
    QString error;
    PatentFullText text; // empty when the service has none (a 404, no instance)
};
OpsFullTextFetch FetchOpsFullText(OpsClient &client, const OpsDocId &id, int timeoutMs, const bool *stop = nullptr,
                                  const QObject *guard = nullptr);
