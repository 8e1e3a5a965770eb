// The download window's menus and the commands they run.

#include "download/ui/downloadwindow.h"

#include "ui/aboutbox.h"
#include "base/eventwait.h"
#include "ui/formregistry.h"
#include "ui/languagemenu.h"
#include "ui/listhelpers.h"
#include "ui/mainwindows.h"
#include "ui/optionsdialog.h"
#include "base/prompter.h"
#include "base/settingskeys.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/ui/downloadview.h"
#include "download/downloadwindowrules.h"
#include "download/filetypecommands.h"
#include "download/listexport.h"
#include "download/listimport.h"
#include "download/listrun.h"
#include "download/requeue.h"
#include "download/scheduler.h"
#include "download/ui/urlreplacedialog.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {
// Values 0 to 4 in the order of the "重新下载" entries; redownload switches on them and any other
// value does nothing.
enum RedownloadCommand { RedownloadSelected, RedownloadFailed, RedownloadWebPages, RedownloadBoth, RedownloadSmaller };

// The overload with a receiver ties the functor to that object, so it is dropped if the receiver
// is destroyed; the object name lets each entry be found by name.
QAction *add(QMenu *menu, const QString &caption, const char *name, QObject *receiver, std::function<void()> run)
{
    QAction *action = menu->addAction(caption, receiver, std::move(run));
    action->setObjectName(QLatin1String(name));
    return action;
}
}

void fFileDownload::buildMenus()
{
    m_listMenu = menuBar()->addMenu(tr("列表操作(&D)"));
    m_listMenu->setObjectName(QStringLiteral("menuList"));
    buildListMenu(m_listMenu);

    QMenu *tools = menuBar()->addMenu(tr("工具(&T)"));
    tools->setObjectName(QStringLiteral("menuTools"));
    add(tools, tr("设置"), "menuOptions", this, [this] { openOptions(); });
    // The action is made checkable after creation; when triggered it has already toggled, so
    // isChecked reads the new state.
    m_autoLocateAction = add(tools, tr("自动定位到下载项"), "menuAutoLocate", this,
                             [this] { m_scheduler->context().setAutoLocate(m_autoLocateAction->isChecked()); });
    m_autoLocateAction->setCheckable(true);
    m_restoreListAction = add(tools, tr("启动时恢复上次的下载列表"), "menuRestoreList", this, [this] {
        WriteSetting(Keys::RestoreDownloadList,
                     m_restoreListAction->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    m_restoreListAction->setCheckable(true);
    // The initial check follows the same rule as startKeepingList: any value other than "0" counts
    // as on.
    m_restoreListAction->setChecked(ReadSetting(Keys::RestoreDownloadList) != QLatin1String("0"));
    tools->addSeparator();
    // Commands that may touch many rows run through bulk, so the list is drawn once afterwards.
    add(tools, tr("检查文件是否存在"), "menuCheckFiles", this,
        [this] { bulk([this] { CheckFilesExistCommand(*m_list); }); });
    add(tools, tr("检查并纠正磁盘文件类型"), "menu检查并纠正磁盘文件类型", this,
        [this] { bulk([this] { CorrectFileTypesOfList(*m_list, *m_scheduler); }); });
    add(tools, tr("打开文件判断类型"), "menu打开文件判断类型", this, [] { ShowTypeOfChosenFile(); });
    tools->addSeparator();
    add(tools, tr("PDF文件合并"), "menuMerge", this, [] { MainWindows::instance().show(FormNames::Merge); });
    // Entries added by the composition root go after "PDF文件合并" and before the separator.
    if (m_tools.extend)
        m_tools.extend(*this, tools);
    tools->addSeparator();
    QAction *clearCache = add(tools, tr("清空IE浏览器缓存"), "menuClearCache", this, [this] {
        if (m_tools.clearCache)
            m_tools.clearCache(this);
    });
    // Disabled without a clearCache function; the handler checks again before calling it.
    clearCache->setEnabled(bool(m_tools.clearCache));
    tools->addSeparator();
    AddLanguageMenu(tools);

    QMenu *windows = menuBar()->addMenu(tr("窗口(&W)"));
    windows->setObjectName(QStringLiteral("menuWindow"));
    add(windows, tr("资料检索分析窗口"), "menuSearchWindow", this,
        [] { MainWindows::instance().show(FormNames::Search); });

    QMenu *help = menuBar()->addMenu(tr("帮助(&H)"));
    help->setObjectName(QStringLiteral("menuHelp"));
    add(help, tr("关于"), "menuAbout", this, [this] { ShowAboutBox(this); });
}

void fFileDownload::buildListMenu(QMenu *menu)
{
    // Start and stop drive the same ListRun as the toolbar buttons; connectScheduler disables the
    // start action while a run is on.
    m_startAction = add(menu, tr("开始下载"), "menuStart", this, [this] { m_run->start(); });
    m_stopAction = add(menu, tr("停止下载"), "menuStop", this, [this] { m_run->stop(); });
    menu->addSeparator();

    QMenu *again = menu->addMenu(tr("重新下载"));
    again->setObjectName(QStringLiteral("menuRedownload"));
    add(again, tr("选中项"), "menuRedownloadSelected", this, [this] { redownload(RedownloadSelected); });
    add(again, tr("出错项"), "menuRedownloadFailed", this, [this] { redownload(RedownloadFailed); });
    add(again, tr("网页类型文件(HTM/HTML/xml)项"), "menuRedownloadWebPages", this,
        [this] { redownload(RedownloadWebPages); });
    add(again, tr("重新下载出错项和网页类型文件项"), "menuRedownloadBoth", this,
        [this] { redownload(RedownloadBoth); });
    add(again, tr("文件大小小于指定数字的项"), "menuRedownloadSmaller", this,
        [this] { redownload(RedownloadSmaller); });

    m_clearMenu = menu->addMenu(tr("清除"));
    m_clearMenu->setObjectName(QStringLiteral("menuClear"));
    // The RemoveWhat value passes through int and is cast back in removeRows.
    add(m_clearMenu, tr("选中项"), "menuClearSelected", this, [this] { removeRows(int(RemoveWhat::Selected)); });
    add(m_clearMenu, tr("全部出错项"), "menuClearFailed", this, [this] { removeRows(int(RemoveWhat::Failed)); });
    add(m_clearMenu, tr("完成项"), "menuClearDone", this, [this] { removeRows(int(RemoveWhat::Done)); });
    m_clearAllAction = add(menu, tr("清空"), "menuClearAll", this, [this] { clearList(); });

    QMenu *files = menu->addMenu(tr("删除文件"));
    files->setObjectName(QStringLiteral("menuDeleteFiles"));
    add(files, tr("网页类型文件(HTM/HTML/xml)项"), "menuDeleteWebPages", this,
        [this] { deleteFiles(int(DeleteFilesWhat::WebPages)); });
    add(files, tr("出错项"), "menuDeleteFailed", this, [this] { deleteFiles(int(DeleteFilesWhat::Failed)); });
    menu->addSeparator();

    // Rows' Selected is set first, then mirrored into the view, because the list commands read
    // Selected and not the view.
    m_selectAllAction = add(menu, tr("全选"), "menuSelectAll", this, [this] {
        SelectAllRows(*m_list, true);
        ListView3->selectFromList();
    });
    add(menu, tr("全不选"), "menuSelectNone", this, [this] {
        SelectAllRows(*m_list, false);
        ListView3->selectFromList();
    });
    // Shuffling moves rows, so the view's selection is rebuilt from the rows afterwards.
    add(menu, tr("随机排序列表(打乱)"), "menuShuffle", this, [this] {
        bulk([this] { ShuffleCommand(*m_list, *m_scheduler); });
        ListView3->selectFromList();
    });
    add(menu, tr("自动调整列宽"), "menuAutoSize", this, [this] {
        AutoSizeListColumns(ListView3);
        // The 17 matches ListRowHeight used when the window loads.
        PaintListStripes(ListView3, false, 17);
    });
    add(menu, tr("取消下载选中项"), "menuCancelSelected", this,
        [this] { bulk([this] { CancelSelectedCommand(*m_list, m_scheduler->busy()); }); });
    menu->addSeparator();

    add(menu, tr("打开下载文件"), "menuOpenFile", this,
        [this] { OpenRowFileCommand(*m_list, ListView3->currentRow(), m_openers); });
    add(menu, tr("打开所在文件夹"), "menuOpenFolder", this,
        [this] { OpenRowFolderCommand(*m_list, ListView3->currentRow(), m_openers); });
    add(menu, tr("用记事本打开文件"), "menuOpenInEditor", this,
        [this] { OpenRowInEditorCommand(*m_list, ListView3->currentRow(), m_openers); });
    add(menu, tr("复制名称"), "menuCopyName", this, [this] { CopyRowNameCommand(*m_list, ListView3->currentRow()); });
    QMenu *exports = menu->addMenu(tr("导出名称"));
    exports->setObjectName(QStringLiteral("menuExport"));
    add(exports, tr("全部"), "menuExportAll", this, [this] { exportNames(false); });
    add(exports, tr("未完成项"), "menuExportUnfinished", this, [this] { exportNames(true); });
    menu->addSeparator();

    add(menu, tr("批量替换网址"), "menuReplaceUrls", this, [this] { replaceUrls(); });
    add(menu, tr("导入网址列表..."), "menuImportList", this, [this] { importList(); });
    menu->addSeparator();
    add(menu, tr("关闭本下载窗口"), "menuCloseWindow", this, [this] { close(); });
}

void fFileDownload::applyContextMenuEnabling()
{
    // Enabling is computed from the busy and dispatcher state at the moment the menu opens.
    const ContextMenuEnabling enabling = ContextMenuFor(m_scheduler->busy(), m_scheduler->dispatcherOn());
    m_clearMenu->setEnabled(enabling.clearEnabled);
    // The clear submenu and each of its entries are set, not only the submenu; select all follows
    // the same flag as clearing.
    for (QAction *entry : m_clearMenu->actions())
        entry->setEnabled(enabling.clearEnabled);
    m_clearAllAction->setEnabled(enabling.clearEnabled);
    m_selectAllAction->setEnabled(enabling.clearEnabled);
    m_stopAction->setEnabled(enabling.stopEnabled);
}

void fFileDownload::showContextMenuAt(const QPoint &globalPos)
{
    // Recomputed before every popup, so the menu reflects the scheduler's state each time.
    applyContextMenuEnabling();
    m_listMenu->popup(globalPos);
}

void fFileDownload::bulk(const std::function<void()> &command)
{
    // Updates are off while the command runs; turning them back on repaints the view once.
    ListView3->setUpdatesEnabled(false);
    command();
    ListView3->setUpdatesEnabled(true);
}

void fFileDownload::removeRows(int what)
{
    bulk([this, what] { RemoveRowsCommand(*m_list, *m_scheduler, RemoveWhat(what)); });
    // The toolbar count is refreshed after rows go; clearList does the same without bulk.
    updateCount();
}

void fFileDownload::clearList()
{
    ClearListCommand(*m_list, *m_scheduler);
    updateCount();
}

void fFileDownload::redownload(int what)
{
    ProcessPendingEvents();
    bulk([this, what] {
        switch (what) {
        case RedownloadSelected:
            RequeueSelected(*m_list);
            break;
        case RedownloadFailed:
            RequeueFailed(*m_list);
            break;
        case RedownloadWebPages:
            RequeueWebPages(*m_list);
            break;
        case RedownloadBoth:
            RequeueFailedAndWebPages(*m_list);
            break;
        case RedownloadSmaller:
            RequeueSmallerThanAsked(*m_list);
            break;
        }
    });
}

void fFileDownload::deleteFiles(int what)
{
    bulk([this, what] { DeleteFilesCommand(*m_list, DeleteFilesWhat(what)); });
}

void fFileDownload::exportNames(bool unfinishedOnly)
{
    // false exports every row's name, true only the unfinished ones.
    ExportNamesCommand(*m_list, unfinishedOnly ? ExportWhat::Unfinished : ExportWhat::All);
}

void fFileDownload::importList()
{
    bulk([this] { ImportListCommand(*m_list); });
}

void fFileDownload::replaceUrls()
{
    // Runs modally over the window and works on the list directly.
    UrlReplace dialog(*m_list, this);
    dialog.exec();
}

void fFileDownload::openOptions()
{
    fOption dialog(this);
    dialog.exec();
}

void fFileDownload::rowClicked(int row)
{
    // The row's status text goes into panel 2, where a left click then opens it through
    // statusPanelClicked.
    m_panels[1]->setText(RowClickedStatus(*m_list, row));
}

void fFileDownload::rowDoubleClicked(int row)
{
    RowDoubleClicked(*m_list, row, m_openers);
}

void fFileDownload::headerClicked(int column)
{
    // The sort is told whether the dispatcher is on or the scheduler busy.
    m_sort.sortByHeader(*m_list, column, m_scheduler->dispatcherOn() || m_scheduler->busy());
}
