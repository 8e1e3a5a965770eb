/*
 * Creates the list pane's widgets and places both panes by hand; only the progress panel has a
 * layout. layoutWindow turns the frame size and the splitter position into twips, lets
 * SettledSplitterTop and ComputeSearchPanes pick the bar and pane rectangles, turns those back
 * into pixels, and then lays out each pane. layoutListPane puts one row of labels and boxes along
 * the top, the buttons down the left and the tree in the rest, and re-fits and centres the red
 * progress panel on each pass.
 */
#include "search/ui/searchwindow.h"

#include "ui/listhelpers.h"
#include "base/showntext.h"
#include "ui/uifont.h"
#include "search/analyser.h"
#include "search/ui/blankcaption.h"
#include "search/patentlist.h"
#include "search/patentlistcommands.h"
#include "search/progresspanel.h"
#include "search/searchlayout.h"
#include "search/searchwindowparts.h"
#include "search/ui/splitterbar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
QRect toPixels(const QRect &twips)
{
    // Each field is converted on its own, so the right and bottom edges come from the converted
    // width and height.
    return {TwipsToPixels(twips.x()), TwipsToPixels(twips.y()), TwipsToPixels(twips.width()),
            TwipsToPixels(twips.height())};
}

// A caption with its blank: the words before, the run of spaces the box
// sits in, the words after (so a translation cannot lose the blank).
BlankCaption *blankCaption(const QString &before, int blank, const QString &after, QWidget *parent)
{
    // For example, "分析超时设置：" + nine spaces + "秒 ..." is the full text, and the words before are
    // passed so the caption knows where its blank starts.
    return new BlankCaption(before + QString(blank, QLatin1Char(' ')) + after, before, parent);
}
}

void fPatentWebEuropean::buildListPane()
{
    auto button = [this](const QString &caption, const char *name) {
        auto *b = named(new QPushButton(caption, PicPanList), name);
        // Buttons start at 1800 by 420 twips; the width may grow below.
        b->resize(TwipsToPixels(1800), TwipsToPixels(420));
        return b;
    };
    Command9 = button(tr("加入本页到列表"), "Command9");
    Command4 = button(ShownText("fPatentWebEuropean", CollectCaption), "Command4");
    Command7 = button(tr("导出数据..."), "Command7");
    Command2 = button(tr("分析下载"), "Command2");
    // One column of one width, as wide as the widest caption needs in the
    // interface font when that is more than the form's width.
    int width = TwipsToPixels(1800);
    // All four buttons get the widest size hint, so the column keeps one width.
    for (QPushButton *b : {Command9, Command4, Command7, Command2})
        width = qMax(width, b->sizeHint().width());
    for (QPushButton *b : {Command9, Command4, Command7, Command2})
        b->resize(width, b->height());
    connect(Command9, &QPushButton::clicked, this, &fPatentWebEuropean::addThisPage);
    connect(Command4, &QPushButton::clicked, this, &fPatentWebEuropean::addAllPages);
    connect(Command7, &QPushButton::clicked, this, [this] { ExportPatentList(*m_patents); });
    connect(Command2, &QPushButton::clicked, this, &fPatentWebEuropean::analyseDownloads);

    Label5 = named(new QLabel(QStringLiteral("0"), PicPanList), "Label5");
    Label4 = named(new QLabel(QStringLiteral("0"), PicPanList), "Label4");
    Label2 = named(new QLabel(tr("待下载列表："), PicPanList), "Label2");
    Label1 = named(new QLabel(QStringLiteral("0"), PicPanList), "Label1");
    m_timeoutLabel = named(
        blankCaption(tr("分析超时设置："), 9, tr("秒 （如果网速太慢，请把数字调大一点）"), PicPanList), "TimeoutLabel");
    Combo1 = named(new QComboBox(PicPanList), "Combo1");
    m_delayLabel = named(blankCaption(tr("限速延时："), 11, tr("秒"), PicPanList), "DelayLabel");
    Combo2 = named(new QComboBox(PicPanList), "Combo2");
    m_hintLabel = named(new QLabel(tr("【下载方式请选方式二】"), PicPanList), "HintLabel");
    m_hintLabel->setStyleSheet(QStringLiteral("color: rgb(255, 128, 0);"));

    ListView1 = named(new QTreeView(PicPanList), "ListView1");
    // The tree shows the patent list itself. Its selection is copied into the list below, so the
    // list's commands see the rows the user picked.
    ListView1->setModel(m_patents);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setToolTip(tr("双击鼠标：浏览选中专利"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Starting widths come from the list's per-column twips.
    for (int column = 0; column < PatentList::ColumnCount; ++column)
        ListView1->setColumnWidth(column, TwipsToPixels(PatentList::columnWidthTwips(column)));
    PaintListStripes(ListView1, false, 13);
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                // Each row brings one index per column, so setSelected is called once per cell
                // with the same value. Deselection is applied before selection.
                for (const QModelIndex &index : deselected.indexes())
                    m_patents->setSelected(index.row(), false);
                for (const QModelIndex &index : selected.indexes())
                    m_patents->setSelected(index.row(), true);
            });
    connect(ListView1, &QTreeView::doubleClicked, this, &fPatentWebEuropean::browsePatent);

    PicPanPrograss = named(new QFrame(PicPanList), "PicPanPrograss");
    PicPanPrograss->setAutoFillBackground(true);
    QPalette red = PicPanPrograss->palette();
    red.setColor(QPalette::Window, Qt::red);
    PicPanPrograss->setPalette(red);
    Label11 = named(new QLabel(PicPanPrograss), "Label11");
    Label11->setFont(UiFont(10.5, {QStringLiteral("宋体")}));
    Label11->setStyleSheet(QStringLiteral("color: white;"));
    Label11->setAlignment(Qt::AlignCenter);
    Command5 = named(new QPushButton(tr("停止"), PicPanPrograss), "Command5");
    // The panel's stop button stops the analyser directly.
    connect(Command5, &QPushButton::clicked, m_analyser, &PatentAnalyser::stop);
    auto *progressLayout = new QVBoxLayout(PicPanPrograss);
    progressLayout->addWidget(Label11);
    progressLayout->addWidget(Command5, 0, Qt::AlignHCenter);
    // A starting size only; showProgressText sets the width each time the text changes.
    PicPanPrograss->resize(420, 90);
    PicPanPrograss->hide();
}

void fPatentWebEuropean::layoutWindow()
{
    // Nothing is placed while minimised or before a central widget exists.
    if (isMinimized() || !centralWidget())
        return;
    const QSize outer(PixelsToTwips(frameGeometry().width()), PixelsToTwips(frameGeometry().height()));
    // SettledSplitterTop gets the bar's current top, the frame height and the web pane's top, all
    // in twips.
    const int top = SettledSplitterTop(PixelsToTwips(PicBar->y()), outer.height(), PixelsToTwips(PicPanWeb->y()));
    const SearchPaneGeometry panes = ComputeSearchPanes(outer, PixelsToTwips(centralWidget()->height()), top);
    PicBar->setGeometry(toPixels(panes.bar));
    PicPanWeb->setGeometry(toPixels(panes.webPane));
    PicPanList->setGeometry(toPixels(panes.listPane));
    layoutWebPane();
    layoutListPane();
    // The stripes are painted again after the tree has a new size.
    PaintListStripes(ListView1, false, 13);
}

void fPatentWebEuropean::layoutWebPane()
{
    const int margin = TwipsToPixels(20);
    // Leaves a 20-twip margin on the right and at the bottom; the sizes are held at 0 or more when
    // the pane is smaller than the margin.
    Web1->setGeometry(0, 0, qMax(0, PicPanWeb->width() - margin), qMax(0, PicPanWeb->height() - margin));
}

void fPatentWebEuropean::layoutListPane()
{
    const int gap = 4;
    int x = gap;
    const int rowHeight = Combo1->sizeHint().height();
    // Places a widget at x on the top row and moves x past it. For example, with gap 4, Label5
    // sits at 4, Label4 at 36 and Label2 at 68.
    auto place = [&](QWidget *widget, int width) {
        widget->setGeometry(x, gap, width, rowHeight);
        x += width + gap;
    };
    place(Label5, 28);
    place(Label4, 28);
    place(Label2, Label2->sizeHint().width());
    place(Label1, 48);
    // The boxes sit in the blanks of their captions.
    auto placeInCaption = [&](BlankCaption *caption, QComboBox *box) {
        // The box is at least 52 pixels wide, and the blank is the box plus one gap on each side.
        // For example, a 60-pixel box gets a 68-pixel blank; with the caption at x 200 and
        // blankLeft 90, the box lands at 294, raised over the caption.
        const int boxWidth = qMax(52, box->minimumSizeHint().width());
        caption->setBlankWidth(boxWidth + 2 * gap);
        const int start = x;
        place(caption, caption->sizeHint().width());
        box->setGeometry(start + caption->blankLeft() + gap, gap, boxWidth, rowHeight);
        box->raise();
    };
    placeInCaption(m_timeoutLabel, Combo1);
    placeInCaption(m_delayLabel, Combo2);
    place(m_hintLabel, m_hintLabel->sizeHint().width());

    // The buttons stack down the left from just below the top row, one gap apart.
    const int top = gap * 2 + rowHeight;
    int y = top;
    for (QPushButton *button : {Command9, Command4, Command7, Command2}) {
        button->move(gap, y);
        y += button->height() + gap;
    }
    // The tree starts one gap right of the button column and stops 50 twips short of the right and
    // bottom edges.
    const int left = gap * 2 + Command9->width();
    const int edge = TwipsToPixels(50);
    ListView1->setGeometry(left, top, qMax(0, PicPanList->width() - edge - left),
                           qMax(0, PicPanList->height() - edge - top));
    // Shows the kept text again, so the panel's width and centre follow the pane's new size.
    showProgressText(m_progressText);
}

void fPatentWebEuropean::showProgressText(const QString &text)
{
    // The full text is kept so a later relayout can fit it again; the tooltip always shows it in
    // full.
    m_progressText = text;
    const QFontMetrics metrics = Label11->fontMetrics();
    // ProgressPanel::Width gets the text's width and the pane width less 8; FitText then shortens
    // the text to that width.
    const int width = ProgressPanel::Width(metrics.horizontalAdvance(text), PicPanList->width() - 8);
    PicPanPrograss->resize(width, PicPanPrograss->height());
    Label11->setText(ProgressPanel::FitText(text, metrics, width));
    Label11->setToolTip(text);
    // The panel is centred in the list pane.
    PicPanPrograss->move((PicPanList->width() - PicPanPrograss->width()) / 2,
                         (PicPanList->height() - PicPanPrograss->height()) / 2);
}
