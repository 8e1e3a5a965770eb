#pragma once

#include "search/analysisrules.h"
#include "record/patentrecord.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class BrowserPane;
class CompletionCounter;
class DownloadList;
class PatentList;
struct PatentRecordFile;
class OpsClient;

// Patent analysis: for each chosen row the hidden pane loads the patent's
// document page, the page count is read from it and one PDF address per page
// goes to the download list. Rows are taken one after the other, each
// followed by a pause; stop() ends the current wait at once and the run
// before the next row.
// Said once a run: %1 the number, %2 the pages it claims, %3 the bound.
inline const QString TooManyPagesText = QStringLiteral(
    QT_TRANSLATE_NOOP("PatentAnalyser", "%1 声称有 %2 页，超过一个文档最多 %3 页的上限，未加入下载列表"));
// Said once a run: %1 the bound of the list's rows.
inline const QString ListFullText = QStringLiteral(
    QT_TRANSLATE_NOOP("PatentAnalyser", "下载列表已达 %1 行的上限，其余专利的页面未加入"));
// The rows the download list is built for: the analysis adds no page beyond.
inline constexpr int MaxQueuedRows = 1000000;

class PatentAnalyser final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatentAnalyser)
public:
    // Makes the pane silent, cancels its loads of page PDFs and keeps page
    // dialogs and new windows away from it.
    PatentAnalyser(BrowserPane *hiddenPane, PatentList *list, QObject *parent = nullptr);

    double timeoutSeconds = 60; // AnalysisTimeout
    int delaySeconds = 5;       // RateLimitDelay; the pause is one second more
    int blankTimeoutMs = 3000;  // the wait for the blank page before each document
    // OPS rows also fetch the publication's claims and description into
    // "<prefix>.fulltext.json" beside the record.
    bool fetchFullText = false;
    // The download list's rows that the analysis fills up to, no further.
    int maxQueuedRows = MaxQueuedRows;

    // The folder of this run's downloads, asked once per run; nullopt when
    // the user cancelled. The run passes it through EnsureFolder.
    std::function<std::optional<QString>()> askSaveFolder;
    // The list that receives the page downloads, looked up for each patent
    // (its window may have gone meanwhile); null queues nothing.
    std::function<DownloadList *()> downloadList;
    // The Open Patent Services client for rows found there (the program's
    // connection, given by whoever runs the analysis); unset or null fails
    // them.
    std::function<OpsClient *()> opsClient;

    CompletionCounter *counter() const { return m_counter; }
    bool isRunning() const { return m_running; }
    bool stopRequested() const { return m_stop; }
    void stop();

    // One run of a menu entry. Ignored while a run is going on. The rows
    // the entry takes when the run starts are analysed wherever the clear
    // commands move them; those removed meanwhile are not.
    void run(AnalysisSelection selection);
    // Analyses the row (position is 1-based, for the progress text), writes
    // its status and pauses; returns the status.
    QString AnalysePatent(int row, int position, const QString &folder);
    // The markup of the page at the address, as far as it loaded in time;
    // empty when the pane holds no document.
    QString 打开WEB2获取源码(const QString &address);

private:
    QString analyseWebRow(const PatentRecord &record, const QString &number, const QString &folder);
    QString analyseOpsRow(const PatentRecord &record, const QString &folder);
    // A bound met (a document too long, the list full): said once a run.
    void sayBoundOnce(const QString &text);
    QString keepRecord(const QString &folder, const QString &prefix, const PatentRecordFile &record);
    // The full text beside the record; Success unless it could not be had.
    QString keepFullText(OpsClient &client, const PatentRecord &record, const QString &folder, const QString &prefix);

public:
signals:
    void runStarted();
    // The progress text (Label11).
    void progress(const QString &text);
    // At the end of every run, also a cancelled or empty one.
    void runFinished();

private:
    QPointer<BrowserPane> m_pane;
    QPointer<PatentList> m_list;
    CompletionCounter *m_counter;
    bool m_running = false;
    bool m_stop = false;
    bool m_opsAccountReported = false; // once a run: the OPS account was refused or missing
    bool m_boundReported = false;      // once a run: a document or the list too long
};

// Translated where shown (PatentAnalyser::run).
inline const QString AnalysingText = QStringLiteral(QT_TRANSLATE_NOOP("PatentAnalyser", "正在分析欧洲专利,请稍候..."));
QString AnalysingPatentText(int position, const QString &compactNumber);
