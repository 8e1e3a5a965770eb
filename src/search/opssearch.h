#pragma once

#include "record/patentrecord.h"

#include <QList>
#include <QObject>
#include <QString>

class OpsClient;

// One search of the service, fetched in ranges of at most 100 results
// ("X-OPS-Range: 1-100", "101-200", ...) until the wanted number, the
// search's total or the service's limit of 2,000 is reached. A 404 answer is
// an empty result.
class OpsSearchRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpsSearchRun)
public:
    static constexpr int RangeSize = 100;
    static constexpr int ServiceLimit = 2000;
    // The dialog's least choice; the command line may ask for fewer.
    static constexpr int MinWanted = 25;
    static constexpr int FewestWanted = 1;

    OpsSearchRun(OpsClient *client, QObject *parent = nullptr);

    // wanted is clamped to 1..2000.
    void start(const QString &cql, int wanted);
    void stop();
    bool running() const { return m_running; }

    // The address of the range begin..end of a query.
    static QString SearchAddress(const QString &base, const QString &cql);

signals:
    // Rows of one range, in the service's order.
    void recordsArrived(const QList<PatentRecord> &records);
    void progress(int received, int expected);
    // error empty: the search ran to its end (or was stopped).
    void finished(const QString &error);

private:
    void fetchNext();
    void end(const QString &error);

    OpsClient *m_client;
    QString m_cql;
    int m_wanted = 0;
    int m_expected = 0;
    int m_received = 0;
    bool m_running = false;
    int m_generation = 0;
};

// "服务器出错(HTTP 500)" style text of a failed answer.
QString OpsFailureText(int status, const QString &networkError);
