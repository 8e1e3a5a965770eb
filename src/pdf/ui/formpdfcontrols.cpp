// The merge window's controls, their layout, and what the check and the
// merge change in them.
#include "pdf/ui/formpdf.h"

#include "pdf/mergelist.h"
#include "pdf/ui/pagejoinwindow.h"
#include "pdf/pdffiles.h"
#include "pdf/recyclebin.h"
#include "pdf/ui/usrdir.h"

#include "base/prompter.h"
#include "base/showntext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Creates a push button owned by parent and sets its object name to name. An empty tip leaves the
// tool tip unset, so such a button shows none.
QPushButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &tip = {})
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

// Creates a label owned by parent. With the default null name its object name stays empty, as for
// the fixed captions that go straight into layouts below.
QLabel *Caption(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}
}

// Creates every control of the window and lays them out; no signal is connected here. usrDir1 and
// m_list must already exist, since usrDir1 is only named and placed and m_list becomes ListView1's
// model. The tree and its file list go on the left, the add buttons in the middle, the merge list
// and its buttons on the right, and the output path and merge lines below.
void Form_PDF::buildControls()
{
    usrDir1->setObjectName(QStringLiteral("usrDir1"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    // Extended selection lets several files be picked at once. CustomContextMenu makes a right
    // click emit customContextMenuRequested instead of showing a menu of its own.
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    File1->setToolTip(tr("双击打开文件"));
    File1->setContextMenuPolicy(Qt::CustomContextMenu);
    Label5 = Caption(this, QString(), "Label5");
    // Starts empty; word wrap lets long text wrap inside its stretched slot instead of widening
    // the left column.
    Label5->setWordWrap(true);

    // Only ever a pop-up of the file list, never in a menu bar.
    menuFile1 = new QMenu(this);
    menuFile1->setObjectName(QStringLiteral("menuFile1"));
    // Each action calls its slot on this window directly, so no separate connection is needed for
    // the menu.
    menuFile1->addAction(tr("指定文件夹"), this, &Form_PDF::chooseFolder);
    menuFile1->addAction(tr("打开文件"), this, &Form_PDF::openCurrentFile);
    menuFile1->addAction(tr("删除文件"), this, &Form_PDF::deleteFiles);

    Command4 = Button(this, "Command4", tr("添加 >"));
    Command5 = Button(this, "Command5", tr("全加 >>"));

    Label6 = Caption(this, tr("待合并的PDF文件清单：(点击表头“文件名”自动排序)"), "Label6");
    ListView1 = new QTreeView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The view reads and shows m_list. NoEditTriggers keeps a double click from starting an edit,
    // so the double click stays free for opening the file, as the tip says.
    ListView1->setModel(m_list);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setToolTip(tr("双击鼠标 打开文件"));
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(true);
    // Section -1 puts the arrow on no column.
    ListView1->header()->setSortIndicator(-1, Qt::AscendingOrder); // not sorted until a header is clicked
    ListView1->setColumnWidth(MergeListModel::NameColumn, 320);
    // Starts with the count text for zero rows, matching the empty list.
    Label8 = Caption(this, RowCountText(0), "Label8");

    Command6 = Button(this, "Command6", tr("清除"));
    Command7 = Button(this, "Command7", tr("清空"));
    Command12 = Button(this, "Command12", tr("全选"));
    Command9 = Button(this, "Command9", tr("上移"));
    Command10 = Button(this, "Command10", tr("下移"));
    Command3 = Button(this, "Command3", tr("删除"), tr("删除选中的文件到回收站"));
    Command14 = Button(this, "Command14", tr("自调列宽"));
    Command13 = Button(this, "Command13", tr("校验PDF"), tr("仅校验小于200KB的PDF文件是否正常"));
    // The caption is translated in the "PageJoinText" context, so it reads the same as that menu
    // entry.
    CommandPageJoin = Button(this, "CommandPageJoin", ShownText("PageJoinText", PageJoinText::MenuEntry));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Editable with NoInsert: a path typed and confirmed is not added as an item; only
    // rememberOutputPath adds items.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Command8 = Button(this, "Command8", tr("指定路径 "));
    Command11 = Button(this, "Command11", tr("打开文件"));
    Check1 = new QCheckBox(tr("合并前校验"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(false);
    Command1 = Button(this, "Command1", tr("开始合并"));
    Command2 = Button(this, "Command2", tr("取消"));
    Label2 = Caption(this, tr("准备合并"), "Label2");
    Label2->setWordWrap(true);

    auto *left = new QVBoxLayout;
    // Of the left column's spare height, the tree gets 3 parts and the file list 2.
    left->addWidget(usrDir1, 3);
    auto *folderLine = new QHBoxLayout;
    folderLine->addWidget(Caption(this, tr("当前目录:")));
    folderLine->addWidget(Label5, 1);
    left->addLayout(folderLine);
    left->addWidget(File1, 2);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(Command4);
    middle->addWidget(Command5);
    middle->addStretch();

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {Command6, Command7, Command12, Command9, Command10, Command3, Command14, Command13})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(CommandPageJoin);
    // Row 0 holds the caption and, right-aligned, the count; row 1 holds the list across two
    // columns and the button column in column 2.
    auto *listArea = new QGridLayout;
    listArea->addWidget(Label6, 0, 0);
    listArea->addWidget(Label8, 0, 1, Qt::AlignRight);
    listArea->addWidget(ListView1, 1, 0, 1, 2);
    listArea->addLayout(buttons, 1, 2);

    auto *top = new QHBoxLayout;
    // The left column and the list area share spare width 2:3; the middle buttons keep their
    // natural width.
    top->addLayout(left, 2);
    top->addLayout(middle);
    top->addLayout(listArea, 3);

    auto *outputLine = new QHBoxLayout;
    outputLine->addWidget(Caption(this, tr("合并文件保存为：")));
    outputLine->addWidget(Combo1, 1);
    outputLine->addWidget(Command8);
    outputLine->addWidget(Command11);
    auto *mergeLine = new QHBoxLayout;
    mergeLine->addWidget(Caption(this, tr("合并状态：")));
    mergeLine->addWidget(Label2, 1);
    mergeLine->addWidget(Check1);
    mergeLine->addWidget(Command1);
    mergeLine->addWidget(Command2);

    auto *layout = new QVBoxLayout(this);
    // Only the top part stretches; the output and merge lines keep their natural height.
    layout->addLayout(top, 1);
    layout->addLayout(outputLine);
    layout->addLayout(mergeLine);

    // The red panel in front of everything while a check or a merge runs.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Without autoFillBackground the Window colour set below would not be painted.
    Picture1->setAutoFillBackground(true);
    QPalette red = Picture1->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    red.setColor(QPalette::WindowText, Qt::white);
    Picture1->setPalette(red);
    Label3 = Caption(Picture1, QString(), "Label3");
    Label3->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(Picture1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    auto *panel = new QVBoxLayout(Picture1);
    panel->addWidget(Label3);
    panel->addWidget(ProgressBar1);
    // The panel is in no layout, so it gets a fixed 420×90 size here and stays hidden until
    // showProgressPanel places it.
    Picture1->resize(420, 90);
    Picture1->hide();
}

void Form_PDF::showProgressPanel(const QString &text)
{
    Label3->setText(text);
    // Centres the panel. For a 1000×600 window: x = (1000 − 420) / 2 = 290, y = (600 − 90) / 2 =
    // 255. raise() then keeps it above the siblings created before it.
    Picture1->move((width() - Picture1->width()) / 2, (height() - Picture1->height()) / 2);
    Picture1->show();
    Picture1->raise();
    // Drawn at once: the check reads the files right after without yielding.
    Picture1->repaint();
}

void Form_PDF::setProgressRange(int maximum)
{
    // With a maximum of 0 the range would be 0..0, which QProgressBar draws as a busy indicator;
    // clamping to 1 keeps a plain bar for an empty run.
    ProgressBar1->setRange(0, qMax(1, maximum));
}

void Form_PDF::setProgressValue(int value)
{
    ProgressBar1->setValue(value);
}

void Form_PDF::hideProgressPanel()
{
    Picture1->hide();
}

void Form_PDF::setCheckButtonEnabled(bool enabled)
{
    Command13->setEnabled(enabled);
}

void Form_PDF::setMergeButtonEnabled(bool enabled)
{
    Command1->setEnabled(enabled);
}

void Form_PDF::setStatus(const QString &text)
{
    Label2->setText(text);
}

void Form_PDF::rememberOutputPath(const QString &path)
{
    // Adds path only when HoldsIgnoringCase finds no existing item matching it. The edit text is
    // saved and put back because addItem on an empty combo makes the new item current and would
    // replace what the user typed.
    QStringList items;
    for (int i = 0; i < Combo1->count(); ++i)
        items << Combo1->itemText(i);
    if (!HoldsIgnoringCase(items, path)) {
        const QString text = Combo1->currentText();
        Combo1->addItem(path);
        Combo1->setEditText(text);
    }
}

void Form_PDF::refreshFileList()
{
    // Delegates to refreshFiles.
    refreshFiles();
}

void Form_PDF::deleteSourceFiles(MergeListModel &list, const QList<int> &rows)
{
    // The rows are applied to ListView1's selection, which is a view of m_list, so the list
    // argument itself is not needed.
    Q_UNUSED(list);
    // As the "删除" button does it, on the rows the merge names.
    selectRows(rows, -1);
    // Command3_Click works on the current selection, so the rows must be selected first.
    Command3_Click();
}
