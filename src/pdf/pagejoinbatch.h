#pragma once

#include "pdf/pagegroups.h"
#include "pdf/pagejoinprocess.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// "按专利合并页面": finds the page files directly in a folder, groups them
// by patent and joins every group whose pages run 1..n into "<prefix>.pdf"
// beside them, a few merge programs at a time, without blocking the thread
// it lives on. Each group ends with one outcome; stop() ends the programs
// under way, leaves nothing half-written and marks the rest stopped.
class PageJoinBatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageJoinBatch)
public:
    struct Options
    {
        bool overwrite = false;
        bool trashPages = false;
        // Whether the download list still holds unfinished rows of the
        // patent; none when the batch runs without a list.
        std::function<bool(const QString &prefix)> unfinished;
        int parallel = 0; // merge programs at a time; 0: one per processor core, at most 4
        // A searchable text layer over each joined file; an existing file
        // without one gets it. Languages: these, else by each patent's office.
        bool ocr = false;
        QString ocrLanguages;
    };

    explicit PageJoinBatch(QObject *parent = nullptr);
    ~PageJoinBatch() override;

    void setProgram(const QString &program) { m_program = program; }

    // Reads the folder and starts. False, with nothing started, when the
    // folder cannot be read. finished() follows every true start.
    bool start(const QString &folder, const Options &options);
    void stop();
    bool isRunning() const { return m_running; }

    QString folder() const { return m_folder; }
    const PageScan &scan() const { return m_scan; }
    // One per group of scan(); outcome Join while the group has not ended.
    const QList<PageJoinResult> &results() const { return m_results; }
    int groupsEnded() const { return m_ended; }
    QString outputPath(int group) const;
    QString summary() const;

signals:
    void groupEnded(int group);
    // What a group under way is doing: "识别文字 k/n 页".
    void groupProgress(int group, const QString &text);
    void finished();

private:
    void pump();
    void startJoin(int group);
    void endGroup(int group, const PageJoinResult &result);

    QString m_program;
    QString m_folder;
    Options m_options;
    PageScan m_scan;
    QList<PageJoinResult> m_results;
    QList<PageJoinProcess *> m_idle;
    QList<PageJoinProcess *> m_busy;
    int m_next = 0;
    int m_ended = 0;
    int m_parallel = 1;
    bool m_running = false;
    bool m_pumpQueued = false;
};

// "共3组：完成2，缺页1": the groups and every outcome that occurred, in a
// fixed order.
QString PageJoinSummary(const QList<PageJoinResult> &results);
