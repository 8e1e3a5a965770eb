/*
 * Folder tree control: a QTreeView over a FolderTreeModel, with signals going both ways. The
 * model's expand and select requests drive the view, while the view's expand, collapse and click
 * go back into the model. Key presses on the tree and mouse events on its viewport are re-emitted
 * as signals, and F5 reloads the tree. A centred label covers the tree while the model reports
 * busy. Construction loads the last folder and then the tree.
 */
#include "pdf/ui/usrdir.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
QIcon PictureIcon(const QString &picture)
{
    // Built once; maps each picture name to a standard style icon. Any other name falls back to
    // SP_DirIcon.
    static const QHash<QString, QStyle::StandardPixmap> pixmaps{
        {QStringLiteral("unknown"), QStyle::SP_DriveHDIcon},     {QStringLiteral("fixed"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("ram"), QStyle::SP_DriveHDIcon},         {QStringLiteral("remove"), QStyle::SP_DriveFDIcon},
        {QStringLiteral("cd"), QStyle::SP_DriveCDIcon},          {QStringLiteral("folder"), QStyle::SP_DirClosedIcon},
        {QStringLiteral("open"), QStyle::SP_DirOpenIcon},        {QStringLiteral("remote"), QStyle::SP_DriveNetIcon},
        {QStringLiteral("MyComputer"), QStyle::SP_ComputerIcon}, {QStringLiteral("Desktop"), QStyle::SP_DesktopIcon},
    };
    return QApplication::style()->standardIcon(pixmaps.value(picture, QStyle::SP_DirIcon));
}
}

usrDir::usrDir(QWidget *parent, FolderTreeEnvironment environment)
    : QWidget(parent)
{
    // PictureIcon is used only when the environment brings no icon function.
    if (!environment.icons)
        environment.icons = PictureIcon;
    m_model = new FolderTreeModel(std::move(environment), this);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("DirTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setModel(m_model);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setAnimated(false);
    // Keys arrive at the tree itself, but mouse events arrive at its viewport, so both are
    // filtered.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);

    // The label is in no layout; resizeEvent centres it.
    m_busy = new QLabel(tr("正在读取文件夹..."), this);
    m_busy->setObjectName(QStringLiteral("Picture1"));
    m_busy->setAlignment(Qt::AlignCenter);
    m_busy->setAutoFillBackground(true);
    m_busy->setFrameShape(QFrame::Box);
    m_busy->hide();

    connect(m_model, &FolderTreeModel::busyChanged, this, &usrDir::showBusy);
    connect(m_model, &FolderTreeModel::nodeClicked, this, &usrDir::NodeClick);
    connect(m_model, &FolderTreeModel::clicked, this, &usrDir::Click);
    // The model opens nodes itself (one level ahead) and tells the view; a
    // node the user opens goes the other way. Either way it runs once.
    connect(m_model, &FolderTreeModel::expandRequested, m_tree, &QTreeView::expand);
    connect(m_model, &FolderTreeModel::selectRequested, this, [this](const QModelIndex &index) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    });
    connect(m_tree, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { m_model->expand(m_model->itemFromIndex(index)); });
    connect(m_tree, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { m_model->collapse(m_model->itemFromIndex(index)); });
    connect(m_tree, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { m_model->click(m_model->itemFromIndex(index)); });

    m_model->loadLastFolder();
    LoadTreeView();
}

usrDir::~usrDir()
{
    // Disconnected before clear, so nothing clear emits reaches this widget while it is being
    // destroyed.
    m_model->disconnect(this);
    m_model->clear();
}

bool usrDir::打开指定目录(const QString &path)
{
    // True only when the model found the path.
    return m_model->openFolder(path).found;
}

void usrDir::LoadTreeView()
{
    m_model->loadTree();
}

void usrDir::showBusy(bool busy)
{
    m_busy->setVisible(busy);
    if (busy) {
        m_busy->raise();
        // Drawn now: the folders are read on this thread right after.
        m_busy->repaint();
    }
}

bool usrDir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Every key press is re-emitted first. F5 then reloads, and returning true keeps the
            // tree from handling that key.
            emit KeyDown(key);
            if (key->key() == Qt::Key_F5) {
                LoadTreeView();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            emit KeyUp(static_cast<QKeyEvent *>(event));
        }
    } else if (watched == m_tree->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            emit MouseDown(static_cast<QMouseEvent *>(event));
        else if (event->type() == QEvent::MouseMove)
            emit MouseMove(static_cast<QMouseEvent *>(event));
        else if (event->type() == QEvent::MouseButtonRelease)
            emit MouseUp(static_cast<QMouseEvent *>(event));
    }
    // Every other event goes on to the watched object.
    return QWidget::eventFilter(watched, event);
}

void usrDir::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At least 160×40, or larger if its text needs it, and centred in the control.
    const QSize size = m_busy->sizeHint().expandedTo(QSize(160, 40));
    m_busy->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}
