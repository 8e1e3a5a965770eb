/*
 * Shows a CacheViewer's three models in three tree views and turns each button press into one
 * viewer call. Most presses are followed by showListing, which refreshes the count label and
 * column widths. ListView1 holds the rows with multi-row selection, ListView3 the cache folders,
 * and ListView2 the profile folders, which stay hidden. Deleting and copying act on the rows
 * selected in ListView1, in ascending order. Copying hands the rows' files to a modal
 * Form_Copy_Move.
 */
#include "tools/ui/cachewindow.h"

#include "base/apptitle.h"
#include "ui/listhelpers.h"
#include "ui/mainwindows.h"
#include "tools/cacheviewer.h"
#include "tools/ui/copydialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QTreeView *listView(QWidget *parent, const char *name)
{
    auto *view = named(new QTreeView(parent), name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    return view;
}
}

// m_viewer is declared, and so built, before the views, which take its models in the constructor
// body.
fIEcache::fIEcache(CacheLocations locations, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_viewer(std::make_unique<CacheViewer>(std::move(locations)))
    , ListView3(listView(this, "ListView3"))
    , ListView1(listView(this, "ListView1"))
    , ListView2(listView(this, "ListView2"))
    , Label1(named(new QLabel(QStringLiteral("000"), this), "Label1"))
    , Command1(named(new QPushButton(tr("查看我的缓存"), this), "Command1"))
    , Command7(named(new QPushButton(tr("查看所有用户缓存"), this), "Command7"))
    , Command2(named(new QPushButton(tr("删除所选文件"), this), "Command2"))
    , Command3(named(new QPushButton(tr("全部删除"), this), "Command3"))
    , Command6(named(new QPushButton(tr("复制选中..."), this), "Command6"))
    , Command4(named(new QPushButton(tr("关闭"), this), "Command4"))
{
    setObjectName(QStringLiteral("fIEcache"));
    setWindowTitle(tr("IE浏览器Cookie 缓存和历史列表-%1").arg(ShownAppTitle()));
    if (const QWidget *launcher = MainWindows::instance().launcher())
        setWindowIcon(launcher->windowIcon());

    ListView1->setModel(&m_viewer->rows());
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Clickable sections make the header emit sectionClicked, which sorts through the viewer; no
    // sort indicator is drawn.
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    PaintListStripes(ListView1);
    ListView2->setModel(&m_viewer->profileFolders());
    ListView2->hide();
    ListView3->setModel(&m_viewer->cacheFolders());
    ListView3->setMaximumHeight(90);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label1);
    buttons->addStretch();
    for (QPushButton *button : {Command1, Command7, Command2, Command3, Command6, Command4})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView3);
    // Stretch factor 1 gives the rows list all the height the other widgets leave in the fixed 900
    // by 560 window.
    layout->addWidget(ListView1, 1);
    layout->addWidget(ListView2);
    layout->addLayout(buttons);
    setFixedSize(900, 560);

    // Each listing action is followed by showListing, because the viewer changes its models but
    // not the count label or the column widths.
    connect(Command1, &QPushButton::clicked, this, [this] {
        m_viewer->listMine();
        showListing();
    });
    connect(Command7, &QPushButton::clicked, this, [this] {
        m_viewer->listAll();
        showListing();
    });
    connect(Command2, &QPushButton::clicked, this, &fIEcache::deleteSelected);
    connect(Command3, &QPushButton::clicked, this, [this] {
        m_viewer->deleteAll();
        showListing();
    });
    connect(Command6, &QPushButton::clicked, this, &fIEcache::copySelected);
    connect(Command4, &QPushButton::clicked, this, &QDialog::close);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_viewer->sortByColumn(column); });
}

// Defined here, where CacheViewer is a complete type, because unique_ptr needs the full type to
// destroy it.
fIEcache::~fIEcache() = default;

QList<int> fIEcache::selectedRows() const
{
    QList<int> rows;
    // selectedRows() gives one index per fully selected row. Sorting makes the rows ascend
    // whatever order they were picked in.
    for (const QModelIndex &index : ListView1->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void fIEcache::showListing()
{
    Label1->setText(m_viewer->countText());
    AutoSizeListColumns(ListView1);
    AutoSizeListColumns(ListView2);
    AutoSizeListColumns(ListView3);
}

void fIEcache::deleteSelected()
{
    m_viewer->deleteRows(selectedRows());
    showListing();
}

void fIEcache::copySelected()
{
    const QStringList paths = m_viewer->filePaths(selectedRows());
    Form_Copy_Move dialog(this);
    dialog.setFiles(paths);
    // %n takes the file count, so the title's plural follows the number of selected files.
    dialog.setWindowTitle(tr("复制文件：%n 个文件...", nullptr, int(dialog.files().size())));
    dialog.exec();
}
