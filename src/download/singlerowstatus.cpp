/*
 * Writes one download's progress into its list row and the status panels, following the row
 * through a RowRef from begin() to end(). Row writes go through modifyRow, which drops them once
 * the row has left the list. m_name keeps the last Name so panel 2 can still show it. The engine
 * is expected to call begin first, then the target, stream or whole methods, and one of the done,
 * skipped or failed methods. end() then corrects the type, shows the closing text, plays the cues
 * and lets the row go; later writes change nothing until the next begin.
 */
#include "download/singlerowstatus.h"

#include "download/soundcues.h"
#include "download/clientstate.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/numerictext.h"
#include "download/percenttext.h"
#include "download/rowendtext.h"
#include "download/transferfiles.h"
#include "download/typecorrection.h"
#include "net/networkpolicy.h"

#include <QCoreApplication>
#include <QNetworkReply>

// Only references are held: the list and context must outlive this object.
SingleRowStatus::SingleRowStatus(DownloadList &list, DownloadContext &context)
    : m_list(list)
    , m_context(context)
{
}

void SingleRowStatus::waitAgain(int row)
{
    // Takes the row number directly instead of going through m_row, so it works without begin().
    m_list.modify(row, [](DownloadItem &item) {
        item.state = DownloadState::Waiting;
        item.size = RowText::WaitingAgain;
    });
}

void SingleRowStatus::begin(int row)
{
    m_row = RowRef(m_list, row);
    m_name = m_list.at(row).name;
    // The remembered state is reset so the first client state of a new download is always shown.
    m_clientState = -1;
    m_context.showStatus(2, QCoreApplication::translate("DownloadContext", "正在下载:%1").arg(m_name));
}

DownloadItem SingleRowStatus::item() const
{
    const int row = m_row.row();
    // A copy of the row's item, not a reference into the list.
    if (row >= 0)
        return m_list.at(row);
    DownloadItem item;
    item.name = m_name;
    return item;
}

void SingleRowStatus::clientState(int state, const QNetworkReply *reply)
{
    // A repeated state returns early, so panel 3 is rewritten only when the state changes.
    if (state == m_clientState)
        return;
    m_clientState = state;
    int code = 0;
    QString text;
    if (reply) {
        code = HttpStatus(*reply);
        // A client error without an HTTP status uses the network error number as its code.
        if (state == ClientError && code == 0)
            code = int(reply->error());
        // Errors show the reply's error string; other states show the HTTP reason phrase.
        text = state == ClientError ? reply->errorString()
                                    : reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    }
    m_context.showStatus(3, ClientStateText(state, code, text));
}

void SingleRowStatus::targetPrepared(const DownloadItem &prepared)
{
    // The name is remembered even when the row is gone, for the closing panel text.
    m_name = prepared.name;
    modifyRow([&](DownloadItem &item) {
        item.name = prepared.name;
        item.folder = prepared.folder;
        item.type = prepared.type;
    });
}

void SingleRowStatus::wrote(const QString &path)
{
    modifyRow([&path](DownloadItem &item) { item.written = path; });
}

void SingleRowStatus::streamBegins(double contentLength)
{
    // Only exactly 0 counts as unknown; any other value is formatted as a byte count.
    const QString size = contentLength != 0 ? ByteCountText(contentLength) : RowText::SizeUnknown;
    modifyRow([&](DownloadItem &item) {
        item.size = size;
        item.received = QStringLiteral("0");
    });
}

void SingleRowStatus::wholeBegins()
{
    modifyRow([](DownloadItem &item) { item.size = RowText::SizeUnknown; });
}

void SingleRowStatus::streamProgress(qint64 received)
{
    const int row = m_row.row();
    const QString sizeText = row >= 0 ? m_list.at(row).size : QString();
    // The size is read back from the row's own Size text, so Percent appears only when
    // NumberInText finds a positive number there.
    const std::optional<double> size = NumberInText(sizeText);
    const QString receivedText = QString::number(received);
    modifyRow([&](DownloadItem &item) {
        item.received = receivedText;
        if (size && *size > 0)
            item.percent = PercentText(received, qint64(*size));
    });
}

void SingleRowStatus::streamDone()
{
    modifyRow([](DownloadItem &item) {
        item.state = DownloadState::Done;
        // A declared Size is kept; the received count replaces Size only when it was unknown and
        // is itself a number.
        if (NumberInText(item.received) && item.size == RowText::SizeUnknown) {
            item.size = item.received;
            item.percent = RowText::Complete;
        }
    });
}

void SingleRowStatus::wholeDone(qint64 fileSize, qint64 received)
{
    const QString size = QString::number(fileSize);
    // Example: 1001 received shows as 1002, while 1000 stays 1000.
    const QString receivedText = QString::number(received
                                                 + (received % 2)); // an even count, as the list has always shown
    modifyRow([&](DownloadItem &item) {
        item.size = size;
        item.received = receivedText;
        item.percent = RowText::Complete;
        item.state = DownloadState::Done;
    });
}

void SingleRowStatus::tooBigSkipped()
{
    modifyRow([](DownloadItem &item) {
        item.state = DownloadState::Done;
        item.percent = RowText::TooBigSkipped;
    });
}

void SingleRowStatus::failed()
{
    modifyRow([](DownloadItem &item) { item.state = DownloadState::Failed; });
}

void SingleRowStatus::failed(const QString &sizeText)
{
    modifyRow([&](DownloadItem &item) {
        item.state = DownloadState::Failed;
        item.size = sizeText;
    });
}

void SingleRowStatus::failedBeforeSending(const QString &reason)
{
    modifyRow([&](DownloadItem &item) {
        item.state = DownloadState::Failed;
        item.percent = reason;
    });
}

void SingleRowStatus::failedWithoutFolder(const QString &name)
{
    m_name = name;
    modifyRow([&](DownloadItem &item) {
        item.name = name;
        item.state = DownloadState::Failed;
        item.size = RowText::DownloadFailed;
    });
}

void SingleRowStatus::cannotReplace(qint64 existingLength)
{
    const QString length = QString::number(existingLength);
    modifyRow([&](DownloadItem &item) {
        item.state = DownloadState::Failed;
        item.size = length;
        item.received = length;
        item.percent = RowText::CannotReplace;
    });
}

void SingleRowStatus::wholeFailed(const QString &sizeText)
{
    modifyRow([&](DownloadItem &item) {
        item.state = DownloadState::Failed;
        item.size = sizeText;
        // Received and Percent are cleared, not just left as they were.
        item.received.clear();
        item.percent.clear();
    });
}

SingleRowStatus::End SingleRowStatus::end(bool done, bool correctType)
{
    int row = m_row.row();
    // Correction runs only when asked and the row still exists.
    if (correctType && row >= 0)
        CorrectFileType(m_list, row);

    // The row number is read again after the correction, so a change the correction made to the
    // list is seen.
    row = m_row.row();
    const DownloadItem item = row >= 0 ? m_list.at(row) : DownloadItem{};
    if (row >= 0)
        m_name = item.name;
    // Once the row has left the list, failure is judged from done alone.
    const bool failed = row >= 0 ? item.state == DownloadState::Failed : !done;
    m_context.showStatus(2, RowEndedText(m_name, failed));
    m_context.markCompletion();
    // Both cues can play for one row: a failed download whose type is a web page or XML gets both.
    if (row >= 0 && IsWebPageOrXmlType(item.type))
        m_context.playCue(CueWebPage);
    if (failed)
        m_context.playCue(CueDownloadFailed);
    // From here on modifyRow drops writes until the next begin.
    m_row.clear();
    return {row, item.type};
}

void SingleRowStatus::modifyRow(const std::function<void(DownloadItem &)> &change)
{
    const int row = m_row.row();
    // A negative row number means the row has left the list, and the change is dropped.
    if (row >= 0)
        m_list.modify(row, change);
}
