#pragma once

#include "record/patentfulltextfile.h"
#include "search/opsbiblio.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The full-text services of Open Patent Services for one publication:
// published-data/publication/docdb/CC.NUMBER.KIND/fulltext (what there is),
// .../claims and .../description. Pure functions over the XML text.

// "{base}/rest-services/published-data/publication/docdb/<id>/<what>", what
// being "fulltext", "claims" or "description".
QString OpsFullTextAddress(const QString &base, const OpsDocId &id, const QString &what);

// The full-text inquiry's answer: which parts the service has.
struct OpsFullTextInquiry
{
    bool valid = false; // an XML answer
    bool claims = false;
    bool description = false;
};
OpsFullTextInquiry ParseOpsFullTextInquiry(const QByteArray &xml);

// The claims answer, one part per <claims> (its lang), one text per claim:
// a <claim> holding several <claim-text> pieces numbered 1., 2., ... is as
// many claims; unnumbered pieces belong to the claim before them. nullopt
// when the answer is not XML or has no claims element.
std::optional<QList<PatentFullText::Part>> ParseOpsClaims(const QByteArray &xml);
// The description answer, one part per <description>, one text per <p>.
// nullopt when the answer is not XML or has no description element.
std::optional<QList<PatentFullText::Part>> ParseOpsDescription(const QByteArray &xml);
