#include "search/opssearch.h"

#include "search/opsbiblio.h"
#include "search/opsclient.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

OpsSearchRun::OpsSearchRun(OpsClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
}

QString OpsSearchRun::SearchAddress(const QString &base, const QString &cql)
{
    return OpsRestAddress(
        base, QStringLiteral("published-data/search/biblio?q=") + QString::fromLatin1(QUrl::toPercentEncoding(cql)));
}

QString OpsFailureText(int status, const QString &networkError)
{
    if (status == 0)
        return networkError;
    return OpsSearchRun::tr("OPS服务出错(HTTP %1)").arg(status);
}

void OpsSearchRun::start(const QString &cql, int wanted)
{
    m_cql = cql.trimmed();
    m_wanted = std::clamp(wanted, FewestWanted, ServiceLimit);
    m_expected = m_wanted;
    m_received = 0;
    m_running = true;
    ++m_generation;
    fetchNext();
}

void OpsSearchRun::stop()
{
    if (m_running)
        end({});
}

void OpsSearchRun::end(const QString &error)
{
    m_running = false;
    ++m_generation;
    emit finished(error);
}

void OpsSearchRun::fetchNext()
{
    const int begin = m_received + 1;
    const int end = std::min(m_received + RangeSize, m_expected);
    const QByteArray range = QByteArray::number(begin) + '-' + QByteArray::number(end);
    const int generation = m_generation;
    m_client->get(this, QUrl(SearchAddress(m_client->base(), m_cql)),
                  {{"X-OPS-Range", range}, {"Accept", "application/xml"}},
                  [this, generation, begin, end](const OpsAnswer &answer) {
                      if (generation != m_generation)
                          return; // stopped meanwhile
                      if (answer.status == 404) {
                          this->end({});
                          return;
                      }
                      if (answer.status != 200) {
                          this->end(OpsFailureText(answer.status, answer.networkError));
                          return;
                      }
                      OpsSearchPage page = ParseOpsSearchPage(answer.body, m_client->base());
                      if (!page.valid) {
                          this->end(tr("OPS服务的应答无法识别"));
                          return;
                      }
                      const qint64 total = std::min<qint64>(page.totalCount, ServiceLimit);
                      m_expected = int(std::min<qint64>(m_wanted, total));
                      m_received = end;
                      // A service that answers with more than the range asked
                      // for never takes the run past what was wanted.
                      const int asked = end - begin + 1;
                      if (page.records.size() > asked)
                          page.records.resize(asked);
                      if (!page.records.isEmpty())
                          emit recordsArrived(page.records);
                      if (generation != m_generation)
                          return; // stopped by a receiver
                      emit progress(std::min(m_received, m_expected), m_expected);
                      if (generation != m_generation)
                          return;
                      // An answer shorter than asked for ends the search too.
                      if (m_received >= m_expected || page.records.size() < end - begin + 1) {
                          this->end({});
                          return;
                      }
                      fetchNext();
                  });
}
