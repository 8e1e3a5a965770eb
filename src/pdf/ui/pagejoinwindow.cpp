/*
 * Shows a page join run done by PageJoinBatch. The constructor loads the stored options and start
 * folder into the controls, and from then on any toggle writes all options back. startJoin gathers
 * the options, turns OCR off when a language is missing, adds the unfinished-rows predicate and
 * starts the batch. It then fills the table from the batch's scan and locks the controls. The
 * batch signals update rows by group index and the progress bar; finished unlocks the controls and
 * shows the summary. Groups come first in the table in scan order, then the skipped names, so
 * group index and row index match. showWindow keeps a single instance.
 */
#include "pdf/ui/pagejoinwindow.h"

#include "pdf/ocrlanguages.h"

#include "ui/formregistry.h"
#include "base/prompter.h"
#include "base/showntext.h"
#include "ui/windowfit.h"
#include "download/downloadlistowner.h"
#include "pdf/autopagejoin.h"
#include "pdf/ocrlanguages.h"
#include "pdf/pagejoinbatch.h"
#include "pdf/pagejoinsettings.h"
#include "pdf/pagerows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column indices, in the order of the header labels set in buildControls.
enum Column { OutputColumn, PagesColumn, FilesColumn, OutcomeColumn };

// The download window's list, when it is loaded: its patents in the folder
// that still have rows to finish.
std::function<bool(const QString &)> UnfinishedInDownloadList(const QString &folder)
{
    // Returns an empty function when no download window is loaded or it is not a
    // DownloadListOwner; dynamic_cast of a null pointer gives null.
    QWidget *window = LoadedForm(FormNames::Download);
    auto *owner = dynamic_cast<DownloadListOwner *>(window);
    if (!owner)
        return {};
    // A queued-names hash is taken from an AutoPageJoin child only when one exists; otherwise an
    // empty hash is passed.
    const AutoPageJoin *watcher = window->findChild<AutoPageJoin *>();
    const QSet<QString> prefixes = UnfinishedPrefixes(owner->downloadList(), folder,
                                                      watcher ? watcher->queuedNames() : QHash<QString, QString>{});
    // The set is captured by value, so the predicate stays valid after this returns but does not
    // follow later changes to the list.
    return [prefixes](const QString &prefix) { return prefixes.contains(prefix); };
}

QString Shown(const PageJoinResult &result)
{
    // Joins the outcome word and its detail with one space, e.g. "完成" and "1.20 MB" give "完成 1.20
    // MB"; an empty detail leaves just the word.
    const QString word = OutcomeText(result.outcome);
    const QString detail = ResultDetailText(result);
    return detail.isEmpty() ? word : word + QLatin1Char(' ') + detail;
}

QString ShownPageJoinText(const QString &text)
{
    return ShownText("PageJoinText", text);
}

// A reason is often longer than its column: the tip shows it whole.
void ShowOutcome(QTreeWidgetItem *item, const QString &text)
{
    item->setText(OutcomeColumn, text);
    item->setToolTip(OutcomeColumn, text);
}
}

// m_unfinished defaults to the download-list source; setUnfinishedSource can replace it.
PageJoinWindow::PageJoinWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_batch(new PageJoinBatch(this))
    , m_unfinished(UnfinishedInDownloadList)
{
    setWindowTitle(ShownPageJoinText(PageJoinText::Caption));
    // Must come first: the check boxes filled just below are created here.
    buildControls();
    const PageJoinOptions options = ReadPageJoinOptions();
    m_overwrite->setChecked(options.overwrite);
    m_trash->setChecked(options.trashPages);
    m_ocr->setChecked(options.ocr);
    setFolder(PageJoinStartFolder());

    // The store connections come after the boxes are set, so loading the options does not write
    // them straight back.
    connect(m_browse, &QPushButton::clicked, this, &PageJoinWindow::chooseFolder);
    connect(m_start, &QPushButton::clicked, this, &PageJoinWindow::startJoin);
    connect(m_stop, &QPushButton::clicked, this, &PageJoinWindow::stopJoin);
    auto store = [this] { WritePageJoinOptions({m_overwrite->isChecked(), m_trash->isChecked(), m_ocr->isChecked()}); };
    connect(m_overwrite, &QCheckBox::toggled, this, store);
    connect(m_trash, &QCheckBox::toggled, this, store);
    connect(m_ocr, &QCheckBox::toggled, this, store);
    connect(m_batch, &PageJoinBatch::groupEnded, this, &PageJoinWindow::groupEnded);
    // A row index with no row is ignored, because topLevelItem returns null for it.
    connect(m_batch, &PageJoinBatch::groupProgress, this, [this](int group, const QString &text) {
        if (QTreeWidgetItem *item = m_groups->topLevelItem(group))
            ShowOutcome(item, text);
    });
    connect(m_batch, &PageJoinBatch::finished, this, &PageJoinWindow::runEnded);
    resize(820, 560);
}

PageJoinWindow::~PageJoinWindow() = default;

// The static QPointer goes null once WA_DeleteOnClose deletes a closed window, so the next call
// builds a new one. Only a hidden window is placed over the opener, so a window already shown
// keeps its position.
PageJoinWindow *PageJoinWindow::showWindow(const QWidget *opener)
{
    static QPointer<PageJoinWindow> window;
    if (!window) {
        window = new PageJoinWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!window->isVisible())
        PlaceOverOpener(window, opener);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void PageJoinWindow::buildControls()
{
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_browse = new QPushButton(tr("选择文件夹..."), this);
    m_overwrite = new QCheckBox(tr("覆盖已存在的合并文件"), this);
    m_trash = new QCheckBox(tr("合并后将页面文件移到回收站"), this);
    m_ocr = new QCheckBox(tr("生成可搜索的文字层（OCR）"), this);
    m_ocr->setObjectName(QStringLiteral("ocr"));
    m_start = new QPushButton(tr("开始合并"), this);
    m_start->setObjectName(QStringLiteral("start"));
    m_stop = new QPushButton(tr("停止"), this);
    m_stop->setObjectName(QStringLiteral("stop"));
    // Enabled only while a run is going; see setRunning.
    m_stop->setEnabled(false);

    m_groups = new QTreeWidget(this);
    m_groups->setRootIsDecorated(false);
    m_groups->setUniformRowHeights(true);
    m_groups->setHeaderLabels({tr("合并文件"), tr("页数"), tr("页面文件"), tr("结果")});
    m_groups->header()->resizeSection(OutputColumn, 300);
    m_groups->header()->resizeSection(PagesColumn, 50);
    m_groups->header()->resizeSection(FilesColumn, 240);
    m_progress = new QProgressBar(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));

    auto *folderLine = new QHBoxLayout;
    folderLine->addWidget(new QLabel(tr("文件夹："), this));
    folderLine->addWidget(m_folder, 1);
    folderLine->addWidget(m_browse);
    auto *optionLine = new QHBoxLayout;
    optionLine->addWidget(m_overwrite);
    optionLine->addWidget(m_trash);
    optionLine->addWidget(m_ocr);
    optionLine->addStretch();
    optionLine->addWidget(m_start);
    optionLine->addWidget(m_stop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folderLine);
    layout->addLayout(optionLine);
    layout->addWidget(m_groups, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_summary);
}

void PageJoinWindow::setFolder(const QString &folder)
{
    // Shown with native separators; folder() returns the text trimmed.
    m_folder->setText(QDir::toNativeSeparators(folder));
}

QString PageJoinWindow::folder() const
{
    return m_folder->text().trimmed();
}

void PageJoinWindow::chooseFolder()
{
    const auto chosen = prompter().pickFolder(tr("请选择页面文件所在的文件夹："), folder());
    // A cancelled dialog (no value) or an empty choice leaves the field unchanged.
    if (chosen && !chosen->isEmpty())
        setFolder(*chosen);
}

void PageJoinWindow::startJoin()
{
    // A second start while the batch runs is ignored.
    if (m_batch->isRunning())
        return;
    PageJoinBatch::Options options;
    options.overwrite = m_overwrite->isChecked();
    options.trashPages = m_trash->isChecked();
    options.ocr = m_ocr->isChecked();
    options.ocrLanguages = ReadOcrLanguages();
    // A missing language turns OCR off for this run only. The box stays checked and the stored
    // options are unchanged. No check is made when no languages are set.
    if (options.ocr && !options.ocrLanguages.isEmpty()) {
        // Said before any work; the pages are still joined, without a layer.
        const QString missing = MissingOcrLanguage(options.ocrLanguages);
        if (!missing.isEmpty()) {
            prompter().error(missing);
            options.ocr = false;
        }
    }
    // The predicate is built now, from the folder as it is at start.
    if (m_unfinished)
        options.unfinished = m_unfinished(folder());
    // On failure the error names the folder, and the table and controls are left as they were.
    if (!m_batch->start(folder(), options)) {
        prompter().error(ShownPageJoinText(PageJoinText::FolderUnreadable) + folder());
        return;
    }
    // Fills the table from the scan of the run just started, then locks the controls.
    showGroups();
    setRunning(true);
}

void PageJoinWindow::stopJoin()
{
    m_batch->stop();
}

void PageJoinWindow::showGroups()
{
    m_groups->clear();
    const PageScan &scan = m_batch->scan();
    QList<QTreeWidgetItem *> items;
    items.reserve(scan.groups.size() + scan.skipped.size());
    for (const PageGroup &group : scan.groups) {
        auto *item = new QTreeWidgetItem;
        item->setText(OutputColumn, group.outputName());
        item->setText(PagesColumn, QString::number(group.files.size()));
        // One file shows alone; pages p1..p5 show as "p1 … p5". The tip lists every file name, one
        // per line.
        item->setText(FilesColumn,
                      group.files.size() == 1 ? group.files.first()
                                              : group.files.first() + QStringLiteral(" … ") + group.files.last());
        item->setToolTip(FilesColumn, group.files.join(QLatin1Char('\n')));
        items.append(item);
    }
    for (const QString &name : scan.skipped) {
        auto *item = new QTreeWidgetItem;
        item->setText(FilesColumn, name);
        ShowOutcome(item, tr("跳过"));
        items.append(item);
    }
    m_groups->addTopLevelItems(items);
    // At least 1, so zero groups gives an empty bar rather than a busy indicator.
    m_progress->setRange(0, qMax(1, int(scan.groups.size())));
    m_progress->setValue(0);
    // %n picks the plural form for the group count.
    m_summary->setText(tr("共%n组", nullptr, int(scan.groups.size())));
}

void PageJoinWindow::groupEnded(int group)
{
    if (QTreeWidgetItem *item = m_groups->topLevelItem(group))
        ShowOutcome(item, Shown(m_batch->results().at(group)));
    // Set to the count of ended groups, not to this group's index.
    m_progress->setValue(m_batch->groupsEnded());
}

void PageJoinWindow::runEnded()
{
    setRunning(false);
    m_summary->setText(m_batch->summary());
}

void PageJoinWindow::setRunning(bool running)
{
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
    m_browse->setEnabled(!running);
    m_folder->setEnabled(!running);
    m_overwrite->setEnabled(!running);
    m_trash->setEnabled(!running);
    m_ocr->setEnabled(!running);
}

QString PageJoinWindow::outcomeShown(int group) const
{
    const QTreeWidgetItem *item = m_groups->topLevelItem(group);
    // Empty for a group with no row.
    return item ? item->text(OutcomeColumn) : QString();
}

QString PageJoinWindow::summaryShown() const
{
    return m_summary->text();
}

void PageJoinWindow::closeEvent(QCloseEvent *event)
{
    // Closing stops any run before the close is accepted; with WA_DeleteOnClose the window and its
    // batch child are then deleted.
    m_batch->stop();
    event->accept();
}
