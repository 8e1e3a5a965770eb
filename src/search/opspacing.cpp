/*
 * Registers the OPS source with the download rules. Pacing keys are built from server and service,
 * and the connection's shared OpsServicePacing is asked for waits and told of sent requests. Each
 * fresh answer is watched for quota rejections. An OpsRowState held by shared_ptr is captured by
 * both the answer observer and the end rule, so a row's end is judged by the last quota rejection
 * observed.
 */
#include "search/opspacing.h"

#include "download/autologin.h"
#include "download/downloadrules.h"
#include "download/downloadlist.h"
#include "download/requeue.h"
#include "net/hostpacing.h"
#include "net/networkpolicy.h"
#include "search/opsconnection.h"
#include "search/opsservicepacing.h"
#include "search/opsthrottling.h"
#include "search/searchhost.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {
const QStringList &services()
{
    // A key whose suffix is not in this list maps to no service, so the connection's pacing
    // neither pauses nor counts it.
    static const QStringList list{QStringLiteral("images"), QStringLiteral("retrieval"), QStringLiteral("search"),
                                  QStringLiteral("inpadoc"), QStringLiteral("other")};
    return list;
}

enum class LastQuota { None, Hour, Week };

// What the answers told the end rule; one per set of rules.
struct OpsRowState
{
    // Set by a 403 whose rejection reason names a quota; a NotSpent reason leaves it as it was.
    LastQuota lastQuota = LastQuota::None;
};

QString serviceKey(const QUrl &url, const QString &service)
{
    return HostPacing::serverKeyOf(url) + QLatin1Char('/') + service;
}

// The service of a pacing key of the OPS server in force ("http://host:port/images"); empty for others.
QString serviceOfKey(const QString &key)
{
    // With incomplete credentials, no key maps to a service, and the rows are left to other
    // pacing.
    if (!OpsCredentialsInForce().isComplete())
        return {};
    // The prefix comes from the current OpsServiceHost, so keys of any other host give an empty
    // service.
    const QString server = HostPacing::serverKeyOf(QUrl(OpsServiceHost())) + QLatin1Char('/');
    if (!key.startsWith(server))
        return {};
    const QString service = key.mid(server.size());
    return services().contains(service) ? service : QString();
}

void observeAnswer(OpsRowState &state, OpsConnection &connection, HostPacing &pacing, const QNetworkReply &reply)
{
    // A cached answer tells nothing of the service now.
    if (reply.attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        return;
    const int status = HttpStatus(reply);
    // Every non-cached answer, whatever its status, reaches the connection. The header lookup
    // captures reply by reference and is valid only during this call.
    connection.noteAnswer(status, [&reply](const QByteArray &name) { return reply.rawHeader(name); });
    if (status == 403) {
        switch (OpsQuotaFromRejection(reply.rawHeader("X-Rejection-Reason"))) {
        case OpsQuota::HourSpent:
            state.lastQuota = LastQuota::Hour;
            break;
        case OpsQuota::WeekSpent:
            state.lastQuota = LastQuota::Week;
            // A spent weekly quota also leaves a standing note under the server's key plus
            // "/quota".
            pacing.setStandingNote(HostPacing::serverKeyOf(reply.url()) + QStringLiteral("/quota"), OpsWeekQuotaText());
            break;
        case OpsQuota::NotSpent:
            break;
        }
    }
}

// Puts the row of the key back to waiting after the engine's end has run.
void requeueLater(DownloadList &list, const QString &key)
{
    QPointer<DownloadList> guard(&list);
    // A zero-delay timer runs after the engine's current end handling returns. The QPointer drops
    // the call if the list is gone. The row is looked up again by key, since rows may have moved
    // or gone meanwhile.
    QTimer::singleShot(0, &list, [guard, key] {
        if (!guard)
            return;
        const int row = guard->rowOfKey(key);
        // Only a row that is still failed is put back to waiting.
        if (row >= 0 && guard->at(row).state == DownloadState::Failed)
            RequeueRow(*guard, row, false);
    });
}

void ruleAtEnd(const OpsRowState &state, DownloadList &list, const DownloadEnd &end)
{
    // end.row may no longer be a row of the list.
    if (!list.isValidRow(end.row))
        return;
    const DownloadItem &item = list.at(end.row);
    if (item.state != DownloadState::Failed)
        return;
    const QString key = item.key;
    // Only 403 refusals are acted on: a spent week marks the row, which stays failed, and a spent
    // hour requeues it. Every other failure is left alone.
    if (end.refusal.status == 403 && state.lastQuota == LastQuota::Week) {
        list.modify(end.row, [](DownloadItem &changed) { changed.percent = RowText::QuotaSpent; });
    } else if (end.refusal.status == 403 && state.lastQuota == LastQuota::Hour) {
        requeueLater(list, key);
    }
}
}

QString OpsHourQuotaText()
{
    return QCoreApplication::translate("OpsPacing", "OPS每小时配额已用完：%1秒后继续");
}

QString OpsWeekQuotaText()
{
    return QCoreApplication::translate("OpsPacing", "OPS每周配额已用完，OPS页面不再下载");
}

QString OpsBusyText()
{
    return QCoreApplication::translate("OpsPacing", "OPS服务繁忙：%1秒后继续");
}

void AddOpsRules(DownloadRules &rules, OpsConnection &connection)
{
    SourceRules ops = OpsRequestRules(connection);
    // The service comes from the URL path, so each service of one server gets its own key.
    ops.pacingKey = [](const QUrl &url) { return serviceKey(url, OpsServiceOf(url.path())); };
    // Shared so that the observer and the end rule, each holding a copy, see one state.
    const auto state = std::make_shared<OpsRowState>();
    // connection is captured by reference, so it must outlive these rules.
    ops.observeAnswer = [state, &connection](HostPacing &pacing, const QNetworkReply &reply) {
        observeAnswer(*state, connection, pacing, reply);
    };
    // The rows wait in the connection's pacing, which its searches and
    // analysis wait in too.
    ops.pauseOf = [&connection](const QString &key) -> std::optional<SourcePause> {
        const QString service = serviceOfKey(key);
        if (service.isEmpty())
            return std::nullopt;
        OpsServicePacing &pacing = connection.pacing();
        // waitMs gives milliseconds, which become seconds here: 1500 becomes 1.5.
        return SourcePause{double(pacing.waitMs(service)) / 1000, pacing.waitPattern()};
    };
    ops.noteRequest = [&connection](const QString &key) {
        if (const QString service = serviceOfKey(key); !service.isEmpty())
            connection.pacing().noteSent(service);
    };
    rules.addSource(std::move(ops),
                    [state](DownloadList &list, const DownloadEnd &end) { ruleAtEnd(*state, list, end); });
}
