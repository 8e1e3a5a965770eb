/*
 * Runs the per-patent inquiries to Open Patent Services and waits for each one, for callers that
 * need the result before they go on. ask sends one GET through OpsClient and lets events run until
 * the answer arrives or the wait gives up. AnalyseOpsPatent uses it for the images inquiry and
 * turns the answer into a status and one address per page. FetchOpsFullText uses it first for the
 * full-text inquiry, then for the claims and the description the inquiry offers. Both report
 * failure inside their result, and every request of one call shares the same time-out, stop flag
 * and guard.
 */
#include "search/opsanalysis.h"

#include "base/eventwait.h"
#include "search/opsclient.h"
#include "search/opsfulltext.h"
#include "search/opsimages.h"
#include "search/opssearch.h"
#include "record/patentrecord.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

QString OpsImagesAddress(const QString &base, const OpsDocId &id)
{
    return OpsRestAddress(
        base, QStringLiteral("published-data/publication/docdb/") + id.dotted() + QStringLiteral("/images"));
}

namespace {
// Sends one inquiry and lets events run until its answer, the time-out, the
// stop flag or the guard's end; nullopt without an answer. The answer may
// come after this has given up: it then lands nowhere, its receiver gone.
std::optional<OpsAnswer> ask(OpsClient &client, const QString &address, int timeoutMs, const bool *stop,
                             const QObject *guard, qint64 maxBytes = OpsClient::AnswerBytes)
{
    auto receiver = std::make_unique<QObject>();
    // Held by a shared pointer so that the callback's copy stays valid for as long as the client
    // keeps the callback.
    auto answer = std::make_shared<std::optional<OpsAnswer>>();
    client.get(
        receiver.get(), QUrl(address), {{"Accept", "application/xml"}},
        [answer](const OpsAnswer &a) {
            *answer = a;
            // Lets the waiting loop below notice the stored answer and stop waiting.
            WakeWaits();
        },
        maxBytes);
    WaitProcessingEvents([answer] { return answer->has_value(); }, timeoutMs, stop, guard);
    return *answer;
}

const QString NoAnswerText = QStringLiteral("no answer in time");
}

OpsAnalysis AnalyseOpsPatent(OpsClient &client, const OpsDocId &id, int timeoutMs, const bool *stop,
                             const QObject *guard)
{
    OpsAnalysis result;
    // Failed is the default, so every early return that sets no other status reports failure; an
    // invalid id returns Failed with no error text.
    result.status = PatentStatus::Failed;
    if (!id.isValid())
        return result;
    const std::optional<OpsAnswer> answer = ask(client, OpsImagesAddress(client.base(), id), timeoutMs, stop, guard);
    if (!answer) {
        result.error = NoAnswerText;
        return result;
    }
    const OpsAnswer &a = *answer;
    // A 404 means the service has no images for this publication: NoPdf, not a failure.
    if (a.status == 404) {
        result.status = PatentStatus::NoPdf;
        return result;
    }
    if (a.status != 200) {
        result.error = OpsFailureText(a.status, a.networkError);
        return result;
    }
    const OpsFullDocument doc = ParseOpsFullDocument(a.body);
    if (!doc.found) {
        result.status = PatentStatus::NoPdf;
        return result;
    }
    // A page count above the limit refuses the whole document: pagesRefused keeps the claimed
    // count, status stays Failed and no addresses are built.
    if (doc.pages > MaxOpsDocumentPages) {
        result.pagesRefused = doc.pages;
        result.error = QStringLiteral("the document claims %1 pages, more than the %2 one may have")
                           .arg(doc.pages)
                           .arg(MaxOpsDocumentPages);
        return result;
    }
    result.status = PatentStatus::Success;
    result.sections = doc.sections;
    result.pageAddresses.reserve(doc.pages);
    // Pages count from 1; a document of 3 pages gives three addresses, for pages 1, 2 and 3.
    for (int page = 1; page <= doc.pages; ++page)
        result.pageAddresses.append(OpsPageAddress(client.base(), doc.link, page));
    return result;
}

OpsFullTextFetch FetchOpsFullText(OpsClient &client, const OpsDocId &id, int timeoutMs, const bool *stop,
                                  const QObject *guard)
{
    OpsFullTextFetch result;
    // Clearing text means a failed fetch never carries a partial result; if the claims were read
    // and the description then timed out, text ends up empty and failed is true.
    const auto fail = [&result](const QString &why) {
        result.failed = true;
        result.error = why;
        result.text = {};
        return result;
    };
    // An invalid id is not a failure: it returns an empty text with failed false, the same as a
    // publication without full text.
    if (!id.isValid())
        return result;
    // The number is set before any inquiry, so a result without full text still names its
    // publication.
    result.text.number = id.compact();
    const std::optional<OpsAnswer> inquiry = ask(
        client, OpsFullTextAddress(client.base(), id, QStringLiteral("fulltext")), timeoutMs, stop, guard);
    if (!inquiry)
        return fail(NoAnswerText);
    if (inquiry->status == 404)
        return result; // the publication has no full text
    if (inquiry->status != 200)
        return fail(OpsFailureText(inquiry->status, inquiry->networkError));
    const OpsFullTextInquiry offered = ParseOpsFullTextInquiry(inquiry->body);
    if (!offered.valid)
        return fail(QStringLiteral("the full-text inquiry's answer is not XML"));

    using Parse = std::optional<QList<PatentFullText::Part>> (*)(const QByteArray &);
    // Drives the two part requests in a fixed order, claims first and description second; each
    // entry points at the list in result.text that its parse fills.
    const struct
    {
        bool offered;
        const char *what;
        Parse parse;
        QList<PatentFullText::Part> *parts;
    } wanted[] = {{offered.claims, "claims", ParseOpsClaims, &result.text.claims},
                  {offered.description, "description", ParseOpsDescription, &result.text.description}};
    for (const auto &part : wanted) {
        if (!part.offered)
            continue;
        const std::optional<OpsAnswer> a = ask(client, OpsFullTextAddress(client.base(), id, QLatin1String(part.what)),
                                               timeoutMs, stop, guard, OpsClient::FullTextAnswerBytes);
        if (!a)
            return fail(NoAnswerText);
        // A 404 for one part leaves that part empty, and the next part is still asked.
        if (a->status == 404)
            continue;
        if (a->status != 200)
            return fail(OpsFailureText(a->status, a->networkError));
        const std::optional<QList<PatentFullText::Part>> parts = part.parse(a->body);
        if (!parts)
            return fail(
                QStringLiteral("the %1 answer is not XML or holds no %1 element").arg(QLatin1String(part.what)));
        *part.parts = *parts;
    }
    return result;
}
