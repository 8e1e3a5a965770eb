#pragma once

#include "pdf/ocrshare.h"
#include "pdf/pagegroups.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class OcrPageWatch;
class QProcess;
class QThread;
class WorkFolder;
struct JoinedPages;

// One patent's pages to join into one file.
struct PageJoinJob
{
    QString title;      // the prefix: the joined document's title
    QStringList inputs; // page files in page order
    QString output;     // "<prefix>.pdf" beside the pages
    // "<prefix>.json" beside the pages: the patent's record, when there is
    // one, gives the joined file its information and outline.
    QString record;
    bool overwrite = false;
    bool trashPages = false;
    // Tesseract's languages ("eng+deu+fra") for a text layer over the
    // joined pages; empty: none. With a layer asked for, an output that
    // exists without one gets it instead of staying "已存在".
    QString ocrLanguages;
};

struct PageJoinResult
{
    GroupOutcome outcome = GroupOutcome::Error;
    QString detail;       // the failing page, the merge program's message, the size
    qint64 bytes = 0;     // the joined file's size when Done
    QString note{};       // a record that could not be used, pages that stayed; the join went on
    QStringList stayed{}; // files asked to go to the trash that could not be moved
};

// The detail and the note, as the result column and the status bar show them.
QString ResultDetailText(const PageJoinResult &result);

// Joins one patent through the merge program, never blocking the thread it
// lives on: the pages are checked as the merge window checks them, the
// program writes into a private work folder beside the output, and the
// joined file is renamed onto the output only when it reads whole with as
// many pages as were joined, so the output path never holds a half-written
// file (a full disk is an error). The pages go to the trash only after that
// rename, when asked; those that stay are named in the result's note. Work folders of joins that were killed (their lock
// held by no one) are removed from the output's folder first; the helper
// programs end with this program. finished() follows every start(), possibly
// before start() returns; after abort() it does not come. With a text layer
// asked for, the joined file then goes through the OCR program in the same
// work folder; when that fails, the join still ends, without a layer.
class PageJoinProcess final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageJoinProcess)
public:
    explicit PageJoinProcess(QObject *parent = nullptr);
    ~PageJoinProcess() override;

    void setProgram(const QString &program) { m_program = program; }
    void setOcrProgram(const QString &program) { m_ocrProgram = program; }
    bool isRunning() const { return m_running; }
    // The work folder of the join under way (empty otherwise).
    QString workFolder() const;

    void start(const PageJoinJob &job);
    // Ends the merge program and removes the work folder; nothing is left
    // behind and the output is untouched.
    void abort();

    // Shown translated in the context "PageJoinProcess", as are the texts below.
    inline static const QString RecognisingText = QStringLiteral(
        QT_TRANSLATE_NOOP("PageJoinProcess", "识别文字 %1/%2 页"));
    inline static const QString NoLayerText = QStringLiteral(QT_TRANSLATE_NOOP("PageJoinProcess", "未生成文字层：%1"));

signals:
    void finished(const PageJoinResult &result);
    // Pages recognised so far of the joined file's.
    void ocrProgress(int done, int total);

private:
    // The merge and the OCR program's outputs in the work folder.
    inline static const QString JoinedName = QStringLiteral("joined.pdf");
    inline static const QString SearchableName = QStringLiteral("searchable.pdf");

    void programEnded();
    // Counts the pages of file against those of inputs, then calls done
    // with the count.
    void countPages(const QString &file, const QStringList &inputs, void (PageJoinProcess::*done)(const JoinedPages &));
    void joinedCounted(const JoinedPages &pages);
    void layeredCounted(const JoinedPages &pages);
    void endCount();
    // The OCR program over input, into the work folder.
    void startOcr(const QString &input);
    void ocrEnded();
    // After the OCR program: the file with the layer, else without.
    void afterOcr(bool layered);
    void readOcrOutput();
    void endOcr();
    // Puts the joined file in the output's place.
    void place(const QString &joined);
    // After the join, its pages and record to the trash.
    void trashPages();
    void finish(GroupOutcome outcome, const QString &detail, qint64 bytes = 0);
    void endProcess();
    void endChild(QPointer<QProcess> &child);
    QStringList recordArguments();
    QString workPath(const QString &name) const;
    // Removes the stale work folders beside the output (once a folder),
    // then makes this join's; false, with the join finished, when it cannot.
    bool makeWorkFolder();

    QString m_program;
    QString m_ocrProgram;
    PageJoinJob m_job;
    bool m_layerOnly = false; // the output exists: only its layer is missing
    OcrShare m_ocrShare;
    QMetaObject::Connection m_shareWait; // for a share, while all are out
    int m_layered = -1;                  // pages the OCR program gave a layer, once it said
    bool m_running = false;
    QString m_note;
    QStringList m_stayed;
    std::unique_ptr<WorkFolder> m_work;
    QSet<QString> m_tidiedFolders; // stale work folders removed from these
    QPointer<QProcess> m_process;
    QPointer<QProcess> m_ocr;
    QPointer<OcrPageWatch> m_ocrWatch;
    QPointer<QThread> m_count;
};

inline const QString NoMergeProgramText = QStringLiteral(QT_TRANSLATE_NOOP("PageJoinProcess", "找不到合并程序"));
inline const QString FolderNotWritableText = QStringLiteral(QT_TRANSLATE_NOOP("PageJoinProcess", "文件夹不可写"));
inline const QString NoJoinedFileText = QStringLiteral(QT_TRANSLATE_NOOP("PageJoinProcess", "合并程序没有写出文件"));
// %1 the record's file name, %2 why it was not used.
inline const QString RecordIgnoredText = QStringLiteral(QT_TRANSLATE_NOOP("PageJoinProcess", "专利记录 %1 未使用：%2"));
// %1 the first file that stayed, %2 how many did.
inline const QString PagesStayedText = QStringLiteral(
    QT_TRANSLATE_NOOP("PageJoinProcess", "未能移到回收站：%1（共 %2 个文件）"));
