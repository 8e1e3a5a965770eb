#pragma once

#include "app/patentrecordfile.h"
#include "search/opsbiblio.h"

#include <QString>
#include <QStringList>

class OpsClient;
class QObject;

// The analysis of one patent of Open Patent Services: the images inquiry
// gives the pages of the whole document, one page address each.
struct OpsAnalysis
{
    QString status;            // PatentStatus::Success, NoPdf or Failed
    QStringList pageAddresses; // "{base}/rest-services/<link>.pdf?Range=<k>"
    QString error;             // why it failed, for the command line
    QList<PatentRecordFile::Section> sections; // of the whole document, in the service's order
};

// "{base}/rest-services/published-data/publication/docdb/CC.NUMBER.KIND/images"
QString OpsImagesAddress(const QString &base, const OpsDocId &id);

// Sends the inquiry and lets events run until the answer, the time-out, the
// stop flag or the guard's end. No FullDocument instance or a 404: NoPdf;
// anything else that is not a usable answer: Failed.
OpsAnalysis AnalyseOpsPatent(OpsClient &client, const OpsDocId &id, int timeoutMs, const bool *stop = nullptr,
                             const QObject *guard = nullptr);
