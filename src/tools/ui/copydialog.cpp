/*
 * Copies a list of files into one folder chosen in an editable combo box, settling name clashes by
 * one of five rules picked with radio buttons. 执行 checks the destination, keeps the recent-folder
 * list and drops files that no longer exist. It then either starts a CopyRun or stops the run
 * already going. The run reports progress and the current file through signals, and runFinished
 * tears it down and reports the outcome. Whether a run goes is read from Command1's caption;
 * m_run, a guarded pointer, is the run itself.
 */
#include "tools/ui/copydialog.h"

#include "ui/combolist.h"
#include "ui/listhelpers.h"
#include "base/prompter.h"
#include "base/savefolder.h"
#include "ui/desktop.h"
#include "base/showntext.h"
#include "tools/copyrun.h"
#include "tools/copysettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The button's caption tells whether a run goes; compared as shown.
QString StartCaption()
{
    return Form_Copy_Move::tr("开始");
}

QString StopCaption()
{
    return Form_Copy_Move::tr("停止");
}

template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}
}

Form_Copy_Move::Form_Copy_Move(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Label1(named(new QLabel(tr("目的文件夹："), this), QStringLiteral("Label1")))
    , Combo1(named(new QComboBox(this), QStringLiteral("Combo1")))
    , Command3(named(new QPushButton(tr("浏览"), this), QStringLiteral("Command3")))
    , Frame1(named(new QGroupBox(tr("如果同名文件已经存在"), this), QStringLiteral("Frame1")))
    , Label4(named(new QLabel(tr("当前文件："), this), QStringLiteral("Label4")))
    , Label3(named(new QLabel(this), QStringLiteral("Label3")))
    , Label2(named(new QLabel(tr("进度;"), this), QStringLiteral("Label2")))
    , ProgressBar1(named(new QProgressBar(this), QStringLiteral("ProgressBar1")))
    , Command1(named(new QPushButton(StartCaption(), this), QStringLiteral("Command1")))
    , Command2(named(new QPushButton(tr("关闭"), this), QStringLiteral("Command2")))
{
    setObjectName(QStringLiteral("Form_Copy_Move"));
    Combo1->setEditable(true);
    Combo1->setMinimumWidth(360);
    ProgressBar1->setTextVisible(false);
    Label3->setMinimumWidth(360);

    auto *options = new QVBoxLayout(Frame1);
    for (int index = 1; index <= 5; ++index) {
        // The button index runs from 1 to 5 and doubles as the CopyRule value; setRule relies on
        // this when it checks Option1[int(rule) - 1].
        QRadioButton *option = new QRadioButton(CopyRuleCaption(CopyRule(index)), Frame1);
        option->setObjectName(QStringLiteral("Option1_%1").arg(index));
        Option1[index - 1] = option;
        options->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this, index] { m_rule = CopyRule(index); });
    }

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(Command3, 0, 2);
    grid->addWidget(Frame1, 1, 0, 1, 3);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(Label3, 2, 1, 1, 2);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(ProgressBar1, 3, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The combo starts with the saved folder list, sorted, with the stored destination in the edit
    // field and the stored rule checked.
    LoadComboFromFile(Combo1, SaveListPath());
    Combo1->model()->sort(0);
    FitComboDropWidth(Combo1);
    Combo1->setEditText(StoredCopyDestination());
    setRule(StoredCopyRule());

    connect(Command1, &QPushButton::clicked, this, [this] { 执行(true); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    connect(Command3, &QPushButton::clicked, this, &Form_Copy_Move::browse);

    // The layout has a fixed size, so adjustSize settles the final size before the window is
    // centred in its screen's available area.
    adjustSize();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// A run still going is abandoned with its window: the file in hand leaves
// nothing behind.
Form_Copy_Move::~Form_Copy_Move() = default;

bool Form_Copy_Move::running() const
{
    // False when no run was made or the run has been deleted, since the guarded pointer then reads
    // null.
    return m_run && m_run->running();
}

void Form_Copy_Move::setRule(CopyRule rule)
{
    m_rule = rule;
    Option1[int(rule) - 1]->setChecked(true);
}

void Form_Copy_Move::执行(bool showMessage)
{
    QStringList recent;
    for (int i = 0; i < Combo1->count(); ++i)
        recent.append(Combo1->itemText(i));
    const qsizetype listed = recent.size();
    // ConfirmCopyDestination may append the typed folder to recent; a longer list means a new
    // entry must go into the combo. A refused destination clears the edit field and ends the
    // press.
    const std::optional<QString> destination = ConfirmCopyDestination(Combo1->currentText(), m_rule, recent);
    if (!destination) {
        Combo1->setEditText(QString());
        return;
    }
    if (recent.size() > listed) {
        Combo1->addItem(recent.constLast());
        Combo1->model()->sort(0);
    }
    Combo1->setEditText(*destination);

    Label3->clear();
    // Files gone since setFiles are dropped before anything runs. With none left, the press does
    // nothing.
    m_files = ExistingFiles(m_files);
    if (m_files.isEmpty())
        return;

    // A caption other than "开始" means a run is going, so this press is a stop. The caption goes
    // back at once, and m_run stays set until the run is cleared.
    if (Command1->text() != StartCaption()) {
        Command1->setText(StartCaption());
        if (m_run)
            m_run->stop();
        return;
    }
    // A stopped run still finishing its file ends before another starts.
    if (m_run)
        return;

    Command1->setText(StopCaption());
    m_showMessage = showMessage;
    // The range is one step more than the file count: for 3 files the bar spans 0 to 4.
    ProgressBar1->setRange(0, int(m_files.size()) + 1);
    ProgressBar1->setValue(0);
    m_run = new CopyRun(m_files, *destination, m_rule, this);
    connect(m_run, &CopyRun::fileStarted, ProgressBar1, &QProgressBar::setValue);
    connect(m_run, &CopyRun::fileShown, Label3, &QLabel::setText);
    connect(m_run, &CopyRun::finished, this, &Form_Copy_Move::runFinished);
    m_run->start();
}

void Form_Copy_Move::runFinished()
{
    QList<CopyFailure> failures;
    if (m_run) {
        // The failures are taken before deleteLater. deleteLater is used because this slot runs
        // from the run's own finished signal.
        failures = m_run->failures();
        m_run->deleteLater();
    }
    m_run = nullptr;
    ProgressBar1->setValue(0);
    Label3->clear();
    Command1->setText(StartCaption());
    if (!failures.isEmpty())
        prompter().error(CopyFailuresText(failures, m_files.size()));
    else if (m_showMessage)
        prompter().info(ShownText("CopyFiles", CopyDoneText));
}

void Form_Copy_Move::browse()
{
    Combo1->setEditText(BrowseForFolder(this, Combo1->currentText(), tr("请选择要浏览的文件夹:"), false));
}

void Form_Copy_Move::closeEvent(QCloseEvent *event)
{
    if (m_run) {
        // The run is deleted at once, without waiting for its file. The guarded pointer then reads
        // null, so a later press can start afresh.
        delete m_run.data();
        Command1->setText(StartCaption());
    }
    QDialog::closeEvent(event);
}
