/*
 * Builds the download window's strip of controls and keeps it showing what the window tells it.
 * The constructor creates every widget with an object name, places the interval box by hand inside
 * a GapLabel, and stacks the rest in three horizontal rows. The window then calls fillIntervals,
 * since the constructor leaves the interval box empty, and calls the show setters whenever
 * scheduler state changes. Most setters block the control's signals, so that a value shown from
 * the scheduler does not come back to the window as a user's change.
 */
#include "download/ui/downloadtoolbar.h"

#include "download/downloadwindowrules.h"
#include "download/parallelengine.h"
#include "download/scheduler.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Returns the widget it was given, with its own type, so that creating, naming and storing a
// control fit in one expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A caption whose run of spaces holds a control: the text before the spaces
// is drawn at the left edge, the text after them at the right edge.
class GapLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QString caption = text();
        // In the interval caption the gap starts at the first of the eight spaces: left() gives
        // the lead, and mid() gives the spaces and unit, which trimming cuts down to the unit.
        const qsizetype gap = caption.indexOf(QStringLiteral("  "));
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, caption.left(gap).trimmed());
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, caption.mid(gap).trimmed());
    }
};
}

// The duplicate policies as the buttons show them (the stored values, from
// DuplicatePolicyCaption, stay as they are).
QString DownloadToolbar::policyCaption(DuplicatePolicy policy)
{
    switch (policy) {
    case DuplicatePolicy::Skip:
        return tr("跳过");
    case DuplicatePolicy::Overwrite:
        return tr("覆盖");
    case DuplicatePolicy::Rename:
        // Rename leaves the switch so that it shares the final return with any value outside the
        // three cases, and every input gets a caption.
        break;
    }
    return tr("重命名");
}

DownloadToolbar::DownloadToolbar(QWidget *parent)
    : QFrame(parent)
{
    // The style sheet selects by this name because QLabel and the Shape1 marker are QFrames too: a
    // bare QFrame selector would paint the gradient on them as well.
    setObjectName(QStringLiteral("Picture3"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "QFrame#Picture3 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fc, stop:1 #dde8f3); }"));

    Label7 = named(new QLabel(ModeLabelText(2), this), "Label7");
    CommandSwitch = named(new QPushButton(tr("切换"), this), "CommandSwitch");

    // The interval box sits in the gap the caption's spaces leave for it.
    auto *interval = new QWidget(this);
    // "两个文件下载间隔：        秒": the lead, the gap for the box, the unit.
    const QString intervalLead = tr("两个文件下载间隔：");
    const QString intervalUnit = tr("秒");
    // Eight spaces hold the gap for the box; GapLabel draws the lead at the left edge and the unit
    // at the right.
    auto *intervalLabel = named(new GapLabel(intervalLead + QString(8, QLatin1Char(' ')) + intervalUnit, interval),
                                "Label2");
    Combo2 = named(new QComboBox(interval), "Combo2");
    // Sized by its widest entry: the maximum's text is added only to read the size hint and is
    // cleared again; fillIntervals adds the real entries.
    Combo2->addItem(QString::number(DownloadScheduler::MaxInterval));
    const int boxWidth = Combo2->sizeHint().width();
    Combo2->clear();
    const QFontMetrics metrics(intervalLabel->font());
    const int lead = metrics.horizontalAdvance(intervalLead);
    const int height = std::max(intervalLabel->sizeHint().height(), Combo2->sizeHint().height());
    // The label spans lead, 4 pixels, box, 4 pixels, unit and 2 pixels. With a lead of 120, a box
    // of 50 and a unit of 14 it is 194 wide, the box covers 124 to 174, and the unit ends at the
    // right edge.
    intervalLabel->setGeometry(0, 0, lead + boxWidth + 8 + metrics.horizontalAdvance(intervalUnit) + 2, height);
    Combo2->setGeometry(lead + 4, 0, boxWidth, height);
    // The box overlaps the label, so it is kept above it and clicks reach the box.
    Combo2->raise();
    // The children are placed with setGeometry, not a layout, so the container's size is fixed to
    // the label or the row layout could not size it.
    interval->setFixedSize(intervalLabel->width(), height);

    auto *threadsLabel = named(new QLabel(tr("线程数："), this), "Label4");
    Combo1 = named(new QComboBox(this), "Combo1");
    // Entry i holds the count i + 1; showThreadCount relies on this when it picks index count - 1.
    for (int count = 1; count <= ParallelEngine::MaxSlots; ++count)
        Combo1->addItem(QString::number(count));
    Command4 = named(new QPushButton(tr("开始下载"), this), "Command4");
    Command31 = named(new QPushButton(tr("停止下载"), this), "Command31");
    Command1 = named(new QPushButton(tr("网页登录"), this), "Command1");

    Check3 = named(new QCheckBox(tr("自动重新下载："), this), "Check3");
    Combo4 = named(new QComboBox(this), "Combo4");
    Combo4->addItems(DownloadScheduler::redownloadCaptions());
    Check5 = named(new QCheckBox(tr("有5个以上下载出错或者网页文件，就停止下载"), this), "Check5");
    // Made in the order of the rows, so that Tab follows them.
    auto *policyLabel = named(new QLabel(tr("同名文件："), this), "Label3");
    Option1 = named(new QRadioButton(policyCaption(DuplicatePolicy::Skip), this), "Option1");
    Option2 = named(new QRadioButton(policyCaption(DuplicatePolicy::Overwrite), this), "Option2");
    Option3 = named(new QRadioButton(policyCaption(DuplicatePolicy::Rename), this), "Option3");
    // Rename is shown until the window calls showPolicy.
    Option3->setChecked(true);
    m_policies = new QButtonGroup(this);
    // Each button's id is its DuplicatePolicy value, so the group's checked id casts straight back
    // to a policy.
    m_policies->addButton(Option1, int(DuplicatePolicy::Skip));
    m_policies->addButton(Option2, int(DuplicatePolicy::Overwrite));
    m_policies->addButton(Option3, int(DuplicatePolicy::Rename));
    Check4 = named(new QCheckBox(tr("当有待下载项时，自动启动下载"), this), "Check4");
    Check6 = named(new QCheckBox(tr("声音提示"), this), "Check6");
    auto *countLead = named(new QLabel(tr("下载列表："), this), "Label5");
    Label1 = named(new QLabel(ListCountText(0), this), "Label1");
    // Wide enough for six digits from the start, so the row's controls do not shift as the count
    // grows; it uses the interval caption's font metrics.
    Label1->setMinimumWidth(metrics.horizontalAdvance(ListCountText(999999))); // room for six digits
    Shape1 = named(new QFrame(this), "Shape1");
    Shape1->setFixedSize(14, 14);
    Shape1->setStyleSheet(QStringLiteral("background-color: red; border: 1px solid #800000;"));
    // Hidden until showRunning(true).
    Shape1->hide();

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->addWidget(Label7);
    top->addWidget(CommandSwitch);
    top->addSpacing(8);
    top->addWidget(interval);
    top->addSpacing(8);
    top->addWidget(threadsLabel);
    top->addWidget(Combo1);
    top->addSpacing(8);
    top->addWidget(Command4);
    top->addWidget(Command31);
    top->addWidget(Command1);
    top->addStretch();
    // The switches and the duplicate policy take two rows, so that no row
    // is wider than a 1024-pixel-wide window in either language: a row that
    // is squeezes its controls over each other.
    auto *middle = new QHBoxLayout;
    middle->addWidget(Check3);
    middle->addWidget(Combo4);
    middle->addSpacing(12);
    middle->addWidget(Check5);
    middle->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(policyLabel);
    bottom->addWidget(Option1);
    bottom->addWidget(Option2);
    bottom->addWidget(Option3);
    bottom->addSpacing(12);
    bottom->addWidget(Check4);
    bottom->addSpacing(12);
    bottom->addWidget(Check6);
    bottom->addStretch();
    bottom->addWidget(countLead);
    bottom->addWidget(Label1);
    bottom->addWidget(Shape1);
    bottom->addSpacing(6);
    rows->addLayout(top);
    rows->addLayout(middle);
    rows->addLayout(bottom);
}

DownloadToolbar::~DownloadToolbar() = default;

void DownloadToolbar::fillIntervals()
{
    const QSignalBlocker block(Combo2);
    // Entry i is i seconds, so the index and the interval are the same number.
    for (int seconds = 0; seconds <= DownloadScheduler::MaxInterval; ++seconds)
        Combo2->addItem(QString::number(seconds));
    Combo2->setCurrentIndex(0);
}

void DownloadToolbar::showMode(int mode)
{
    Label7->setText(ModeLabelText(mode));
}

void DownloadToolbar::showThreadCount(int count)
{
    const QSignalBlocker block(Combo1);
    // A count of 1 selects index 0, the entry "1".
    Combo1->setCurrentIndex(count - 1);
}

void DownloadToolbar::showPolicy(DuplicatePolicy policy)
{
    switch (policy) {
    case DuplicatePolicy::Skip:
        Option1->setChecked(true);
        break;
    case DuplicatePolicy::Overwrite:
        Option2->setChecked(true);
        break;
    case DuplicatePolicy::Rename:
        Option3->setChecked(true);
        break;
    }
}

void DownloadToolbar::showAutoStart(bool on)
{
    const QSignalBlocker block(Check4);
    Check4->setChecked(on);
}

void DownloadToolbar::showAutoRedownload(bool on)
{
    const QSignalBlocker block(Check3);
    Check3->setChecked(on);
}

void DownloadToolbar::showListCount(int rows)
{
    Label1->setText(ListCountText(rows));
}

void DownloadToolbar::showRunning(bool on)
{
    Shape1->setVisible(on);
}
