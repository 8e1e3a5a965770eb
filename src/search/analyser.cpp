/*
 * Drives the analysis of patent list rows. run takes the rows chosen by the selection and hands
 * each to AnalysePatent. That method picks the web path, which loads the document page in a hidden
 * browser pane and counts its pages, or the OPS path, which asks the service for page addresses.
 * Both paths queue the page PDFs in the download list, write the patent's record beside them and
 * give a status that is stored on the row by its key. stop sets a flag handed to the waits, and a
 * run ends after the current patent; account and page-bound problems are each shown at most once a
 * run.
 */
#include "search/analyser.h"

#include "base/eventwait.h"
#include "base/folders.h"
#include "base/prompter.h"
#include "base/runtimesettings.h"
#include "base/showntext.h"
#include "browser/browserpane.h"
#include "download/downloadlist.h"
#include "search/handoff.h"
#include "search/opsaccount.h"
#include "search/opsanalysis.h"
#include "search/opsimages.h"
#include "search/opsclient.h"
#include "search/patentlist.h"
#include "search/recordofpatent.h"
#include "search/searchhost.h"
#include "search/searchsettings.h"

#include <QCoreApplication>

#include <utility>

namespace {
// Loaded before and after each document, so every load starts from the same page.
const QString BlankPage = QStringLiteral("about:blank");

// The keys of the rows a run takes, in list order, as the list stands when
// it starts: a row added later is not taken, one removed is passed over.
QStringList TakenKeys(const PatentList &list, AnalysisSelection selection)
{
    QStringList keys;
    for (int row = 0; row < list.count(); ++row) {
        if (RowIsTaken(list.at(row), selection))
            keys.append(list.at(row).detailUrl);
    }
    return keys;
}
}

QString AnalysingPatentText(int position, const QString &compactNumber)
{
    // The position is 1-based: the row's place in the list plus one.
    return QCoreApplication::translate("PatentAnalyser", "正在分析欧洲专利：%1：%2，请稍候 ...")
        .arg(QString::number(position), compactNumber);
}

PatentAnalyser::PatentAnalyser(BrowserPane *hiddenPane, PatentList *list, QObject *parent)
    : QObject(parent)
    , m_pane(hiddenPane)
    , m_list(list)
    , m_counter(new CompletionCounter(hiddenPane, this))
{
    hiddenPane->setSilent(true);
    hiddenPane->setCancelledAddressPart(QStringLiteral("/espacenetDocument.pdf?"));
    hiddenPane->setNullPageDialogs(true);
}

void PatentAnalyser::stop()
{
    // The flag is set before WakeWaits, so any wait roused by it already sees the flag.
    m_stop = true;
    WakeWaits();
}

void PatentAnalyser::run(AnalysisSelection selection)
{
    // run processes events while it works, so a second call could arrive during a run; it is
    // ignored.
    if (m_running)
        return;
    m_running = true;
    m_stop = false;
    // Reset for each run, so each run reports an account or bound problem again, once.
    m_opsAccountReported = false;
    m_boundReported = false;
    emit progress(ShownText("PatentAnalyser", AnalysingText));
    emit runStarted();
    ProcessPendingEvents();

    if (m_list && !m_list->isEmpty()) {
        // Without a callback, or with no folder chosen, nothing is analysed, but runFinished is
        // still emitted.
        const std::optional<QString> chosen = askSaveFolder ? askSaveFolder() : std::nullopt;
        if (chosen) {
            Runtime().saveFolder = EnsureFolder(*chosen);
            const QString folder = Runtime().saveFolder;
            // Patents are followed by key: rows may be removed, and others
            // move up, while the run waits for pages.
            const QStringList keys = m_list ? TakenKeys(*m_list, selection) : QStringList();
            for (const QString &key : keys) {
                // The list is checked again at each step, because events are processed between
                // patents.
                if (!m_list)
                    break;
                const int row = m_list->rowOfKey(key);
                if (row < 0)
                    continue;
                // Cleared before the analysis, so a stale status does not stay on the row while it
                // is worked on.
                if (SelectionResetsStatus(selection))
                    m_list->setStatus(row, QString());
                AnalysePatent(row, row + 1, folder);
                ProcessPendingEvents();
                // Stop is checked only between patents; the current one is finished first.
                if (m_stop)
                    break;
            }
        }
    }

    m_running = false;
    emit runFinished();
}

QString PatentAnalyser::AnalysePatent(int row, int position, const QString &folder)
{
    if (!m_list || !m_list->isValidRow(row))
        return {};
    const PatentRecord record = m_list->at(row);
    const QString number = CompactNumber(record.numberAndDate);
    emit progress(AnalysingPatentText(position, number));

    // The detail URL decides the path: OPS rows are never loaded in the pane.
    const QString status = IsOpsDetailUrl(record.detailUrl) ? analyseOpsRow(record, folder)
                                                            : analyseWebRow(record, number, folder);
    // By key: the row may have moved while the page loaded.
    if (m_list)
        m_list->setStatusOfKey(record.detailUrl, status);

    // The pause between patents is passed the stop flag, so a stop does not wait it out.
    PauseProcessingEvents(PauseMilliseconds(delaySeconds), &m_stop, this);
    return status;
}

QString PatentAnalyser::analyseWebRow(const PatentRecord &record, const QString &number, const QString &folder)
{
    const QString key = DetailKey(record.detailUrl);
    const QString host = SearchServiceHost();
    // Stays Failed for an empty filtered query, a rejection page or any count outcome other than
    // NoPdf or Pages.
    QString status = PatentStatus::Failed;
    const QString documentQuery = FilteredQuery(key, DocumentQueryKeys());
    if (!documentQuery.isEmpty()) {
        const QString documentPage = DocumentPageUrl(host, documentQuery);
        const QString html = 打开WEB2获取源码(documentPage);
        if (!IsRejectionPage(html)) {
            const PageCount count = PageCountFromMarkup(html);
            if (count.outcome == PageCount::NoPdf) {
                status = PatentStatus::NoPdf;
            } else if (count.outcome == PageCount::Pages) {
                const QString pdfQuery = FilteredQuery(key, PdfQueryKeys());
                QStringList pages;
                pages.reserve(count.pages);
                for (int page = 1; page <= count.pages; ++page)
                    pages.append(PagePdfUrl(host, pdfQuery, page));
                // Success even without a download list; with one, writing the record decides the
                // final status.
                status = PatentStatus::Success;
                if (DownloadList *list = downloadList ? downloadList() : nullptr) {
                    const QueuedPatent queued = QueuePagePdfs(*list, folder, NamePrefix(record.title, number), pages,
                                                              documentPage);
                    status = keepRecord(folder, queued.prefix, RecordOfPatent(record, NameNumber(number)));
                }
            }
        }
    }
    return status;
}

// Rows of Open Patent Services are analysed with the images inquiry, no page
// is loaded; their page rows have no referring page, and their names carry
// the publication's kind.
QString PatentAnalyser::analyseOpsRow(const PatentRecord &record, const QString &folder)
{
    OpsClient *client = opsClient ? opsClient() : nullptr;
    if (!client)
        return PatentStatus::Failed;
    const OpsAnalysis analysis = AnalyseOpsPatent(*client, OpsDocIdFromDetailUrl(record.detailUrl),
                                                  int(timeoutSeconds * 1000), &m_stop, this);
    QString status = analysis.status;
    // The download list is fetched only for a successful analysis, so a failed one queues nothing.
    DownloadList *list = analysis.status == PatentStatus::Success && downloadList ? downloadList() : nullptr;
    // Refused pages are reported first and leave the status as it is. Then comes the queue bound:
    // with maxQueuedRows 500, 490 rows queued and 12 page addresses, 502 > 500, so the row fails
    // and nothing is queued.
    if (analysis.pagesRefused > 0) {
        sayBoundOnce(ShownText("PatentAnalyser", TooManyPagesText)
                         .arg(FileNumber(record))
                         .arg(analysis.pagesRefused)
                         .arg(MaxOpsDocumentPages));
    } else if (list && list->count() + analysis.pageAddresses.size() > maxQueuedRows) {
        status = PatentStatus::Failed;
        sayBoundOnce(ShownText("PatentAnalyser", ListFullText).arg(maxQueuedRows));
    } else if (list) {
        const QString fileNumber = FileNumber(record);
        const QueuedPatent queued = QueuePagePdfs(*list, folder, NamePrefix(record.title, fileNumber),
                                                  analysis.pageAddresses, QString());
        PatentRecordFile file = RecordOfPatent(record, fileNumber);
        file.sections = analysis.sections;
        // Set even for an empty section list, so OPS records always carry "sections".
        file.hasSections = true;
        status = keepRecord(folder, queued.prefix, file);
        // Full text is fetched only after the record was written; its failure turns Success into
        // SuccessFullTextMissing.
        if (fetchFullText && status == PatentStatus::Success)
            status = keepFullText(*client, record, folder, queued.prefix);
    }
    // A refused or missing account fails every OPS row alike: said once a run.
    // A missing one is said as the account knows it: a key without its secret
    // is not "no account".
    const bool missing = analysis.error == OpsClient::missingCredentialsText()
        || analysis.error == OpsClient::missingSecretText();
    const bool accountProblem = missing || analysis.error == OpsClient::wrongCredentialsText();
    if (accountProblem && !m_opsAccountReported) {
        m_opsAccountReported = true;
        // A missing account is shown in the account's own words; a refused one as the service's
        // error.
        prompter().error(missing ? OpsAccount::MissingAccountText() : analysis.error);
    }
    return status;
}

void PatentAnalyser::sayBoundOnce(const QString &text)
{
    // std::exchange returns the old value, so only the first call of a run is shown. Both bound
    // messages share the flag: once one is shown, the other stays silent for the run.
    if (std::exchange(m_boundReported, true))
        return;
    prompter().error(text);
}

// The record beside the pages; a file that cannot be written leaves the
// analysis successful, with a word about it in its status.
QString PatentAnalyser::keepRecord(const QString &folder, const QString &prefix, const PatentRecordFile &record)
{
    // An empty prefix from the queue writes no record and still counts as success.
    if (prefix.isEmpty())
        return PatentStatus::Success;
    const QString problem = WritePatentRecord(PatentRecordPath(folder, prefix), record);
    return problem.isEmpty() ? PatentStatus::Success : PatentStatus::SuccessRecordNotKept;
}

// A publication without full text is no failure: it gets no file.
QString PatentAnalyser::keepFullText(OpsClient &client, const PatentRecord &record, const QString &folder,
                                     const QString &prefix)
{
    if (prefix.isEmpty())
        return PatentStatus::Success;
    const OpsFullTextFetch fetched = FetchOpsFullText(client, OpsDocIdFromDetailUrl(record.detailUrl),
                                                      int(timeoutSeconds * 1000), &m_stop, this);
    // A failed fetch marks the full text missing; an empty result is success with no file.
    if (fetched.failed)
        return PatentStatus::SuccessFullTextMissing;
    if (fetched.text.isEmpty())
        return PatentStatus::Success;
    return WritePatentFullText(PatentFullTextPath(folder, prefix), fetched.text).isEmpty()
        ? PatentStatus::Success
        : PatentStatus::SuccessFullTextMissing;
}

QString PatentAnalyser::打开WEB2获取源码(const QString &address)
{
    if (!m_pane)
        return {};
    // The counter is reset before each navigation. The blank page is done at a count of 2 and the
    // document at 3, each only once the pane is no longer busy.
    m_counter->reset();
    m_pane->navigate(BlankPage);
    ProcessPendingEvents();
    WaitProcessingEvents([this] { return m_pane && !m_pane->busy() && m_counter->value() >= 2; }, blankTimeoutMs,
                         &m_stop, m_pane);
    // The pane is checked after every wait, since it may be gone once events have run.
    if (!m_pane)
        return {};

    m_counter->reset();
    m_pane->navigate(address);
    ProcessPendingEvents();
    WaitProcessingEvents([this] { return m_pane && !m_pane->busy() && m_counter->value() >= 3; },
                         int(timeoutSeconds * 1000), &m_stop, m_pane);
    if (!m_pane)
        return {};

    const DocumentSnapshot snapshot = ReadDocumentWaiting(m_pane, DocumentSnapshot::Markup);
    const QString markup = snapshot.hasDocument ? snapshot.markup : QString();
    if (m_pane) {
        m_counter->reset();
        // Back to the blank page after reading, so the document does not stay loaded between
        // patents.
        m_pane->navigate(BlankPage);
    }
    return markup;
}
