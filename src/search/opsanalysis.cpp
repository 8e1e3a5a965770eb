#include "search/opsanalysis.h"

#include "app/eventwait.h"
#include "search/opsclient.h"
#include "search/opsimages.h"
#include "search/opssearch.h"
#include "search/patentrecord.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

QString OpsImagesAddress(const QString &base, const OpsDocId &id)
{
    return OpsRestAddress(base, QStringLiteral("published-data/publication/docdb/") + id.dotted() + QStringLiteral("/images"));
}

OpsAnalysis AnalyseOpsPatent(OpsClient &client, const OpsDocId &id, int timeoutMs, const bool *stop, const QObject *guard)
{
    OpsAnalysis result{PatentStatus::Failed, {}, {}};
    if (!id.isValid())
        return result;
    // The answer may come after this function has given up; it then lands
    // nowhere because the receiver is gone.
    auto receiver = std::make_unique<QObject>();
    auto answer = std::make_shared<std::optional<OpsAnswer>>();
    client.get(receiver.get(), QUrl(OpsImagesAddress(client.base(), id)), {{"Accept", "application/xml"}},
               [answer](const OpsAnswer &a) {
                   *answer = a;
                   WakeWaits();
               });
    WaitProcessingEvents([answer] { return answer->has_value(); }, timeoutMs, stop, guard);
    if (!answer->has_value()) {
        result.error = QStringLiteral("no answer in time");
        return result;
    }
    const OpsAnswer &a = **answer;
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
    result.status = PatentStatus::Success;
    result.sections = doc.sections;
    result.pageAddresses.reserve(doc.pages);
    for (int page = 1; page <= doc.pages; ++page)
        result.pageAddresses.append(OpsPageAddress(client.base(), doc.link, page));
    return result;
}
