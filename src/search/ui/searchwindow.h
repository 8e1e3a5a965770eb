#pragma once

#include "search/analysisrules.h"

#include <QMainWindow>

#include <functional>

class BlankCaption;
class DownloadList;
class CompletionCounter;
class PageCollector;
class PatentAnalyser;
class PatentList;
class KeptPatentList;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;
class SplitterBar;
class WebEnginePane;

// "欧洲专利检索分析": the browser pane on the search service above, the
// patent list with its commands below, the splitter bar between them. The
// window owns the list, both panes and the runs; everything else lives in
// the logic classes it wires up.
class fPatentWebEuropean final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(fPatentWebEuropean)
public:
    // The view and clear entries of the cache tools.
    struct CacheCommands
    {
        std::function<void(QWidget *owner)> view;
        std::function<void(QWidget *owner)> clear;
    };

    // The window shows and works on the patent list, which the composition
    // root owns; the patents' pages go to the list that handOffTarget names
    // when the analysis hands them over. The cache entries of the tools menu
    // run the cache tools' commands (disabled without them).
    fPatentWebEuropean(PatentList &patents, std::function<DownloadList *()> handOffTarget, CacheCommands cache = {},
                       QWidget *parent = nullptr);
    ~fPatentWebEuropean() override;

    PatentList &patentList() const { return *m_patents; }
    WebEnginePane &visiblePane() const { return *m_web1; }
    WebEnginePane &hiddenPane() const { return *m_web2; }
    PageCollector &collector() const { return *m_collector; }
    PatentAnalyser &analyser() const { return *m_analyser; }
    // A request to the OPS service waits for its lights (empty: no longer).
    void showOpsWait(const QString &text);
    QTreeView *patentView() const { return ListView1; }
    SplitterBar *splitter() const { return PicBar; }

    // The commands, as the buttons and menus run them.
    void openStartPage();
    void openAddress();
    void startKeepingList();
    void sizeListColumns();
    void addThisPage();
    void addAllPages();
    void analyseDownloads();
    void runAnalysis(AnalysisSelection selection);
    void browsePatent();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void buildListPane();
    void layoutWindow();
    void layoutWebPane();
    void layoutListPane();
    void showProgressText(const QString &text);
    void updateRowCount();
    void clearRows(int rule);
    void setCollecting(bool collecting);
    void showAnalysisProgress(bool shown);
    void bringUpDownloadWindow();
    void runFinished();

    PatentList *m_patents;
    CacheCommands m_cache;
    KeptPatentList *m_keptList = nullptr;
    WebEnginePane *m_web1;
    WebEnginePane *m_web2;
    CompletionCounter *m_web1Count;
    PageCollector *m_collector;
    PatentAnalyser *m_analyser;

    QWidget *PicPanWeb;
    QWidget *Web1;
    SplitterBar *PicBar;
    QWidget *PicPanList;
    QPushButton *Command9;
    QPushButton *Command4;
    QPushButton *Command7;
    QPushButton *Command2;
    QTreeView *ListView1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label4;
    QLabel *Label5;
    BlankCaption *m_timeoutLabel;
    QComboBox *Combo1;
    BlankCaption *m_delayLabel;
    QComboBox *Combo2;
    QLabel *m_hintLabel;
    QFrame *PicPanPrograss;
    QLabel *Label11;
    QString m_progressText; // Label11 may show it shortened
    QPushButton *Command5;
    QLabel *m_statusText;
    QString m_opsWaitText;
    QMenu *m_clearMenu;
    QMenu *m_joinMenu;

    int m_runs = 0; // runs on the stack; the window is deleted only after them
    bool m_closed = false;
};
