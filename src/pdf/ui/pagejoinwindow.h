#pragma once

#include <QWidget>

#include <functional>

class PageJoinBatch;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// "按专利合并页面": the folder, the two options, the groups with their pages
// and outcomes, a progress bar, a stop button and a summary line. The work
// is PageJoinBatch's; this window only shows it.
class PageJoinWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageJoinWindow)
public:
    explicit PageJoinWindow(QWidget *parent = nullptr);
    ~PageJoinWindow() override;

    // The one window, created and shown as needed, in front; a window that
    // was not shown comes up over the opener, whole on its screen.
    static PageJoinWindow *showWindow(const QWidget *opener);

    PageJoinBatch *batch() const { return m_batch; }
    void setFolder(const QString &folder);
    QString folder() const;
    // Starts a run on the folder (what "开始合并" does).
    void startJoin();
    void stopJoin();
    // The shown outcome of a group ("完成 1.20 MB", "缺页 3, 5-7").
    QString outcomeShown(int group) const;
    QString summaryShown() const;

    // Where the unfinished rows of a folder come from; by default the
    // download window's list when it is loaded.
    using UnfinishedSource = std::function<std::function<bool(const QString &)>(const QString &folder)>;
    void setUnfinishedSource(UnfinishedSource source) { m_unfinished = std::move(source); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void chooseFolder();
    void showGroups();
    void groupEnded(int group);
    void runEnded();
    void setRunning(bool running);

    PageJoinBatch *m_batch;
    UnfinishedSource m_unfinished;
    QLineEdit *m_folder;
    QPushButton *m_browse;
    QCheckBox *m_overwrite;
    QCheckBox *m_ocr = nullptr;
    QCheckBox *m_trash;
    QPushButton *m_start;
    QPushButton *m_stop;
    QTreeWidget *m_groups;
    QProgressBar *m_progress;
    QLabel *m_summary;
};

// Shown (the menu entries too) translated in the context "PageJoinText".
namespace PageJoinText {
inline const QString Caption = QStringLiteral(QT_TRANSLATE_NOOP("PageJoinText", "按专利合并页面"));
inline const QString MenuEntry = QStringLiteral(QT_TRANSLATE_NOOP("PageJoinText", "按专利合并页面..."));
inline const QString AutoMenuEntry = QStringLiteral(QT_TRANSLATE_NOOP("PageJoinText", "下载完成后自动按专利合并"));
inline const QString FolderUnreadable = QStringLiteral(QT_TRANSLATE_NOOP("PageJoinText", "无法读取文件夹："));
}
