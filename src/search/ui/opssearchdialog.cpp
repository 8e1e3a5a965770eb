/*
 * Dialog that runs an OPS CQL search and adds the records it receives to a PatentList. start loads
 * the stored account, then makes a fresh OpsSearchRun whose signals update counters and the status
 * lines: total, current slice, notices. finish restores the buttons and shows the outcome together
 * with the notices. Stop and reject both ask the run to stop.
 */
#include "search/ui/opssearchdialog.h"

#include "base/apptitle.h"
#include "search/opsaccount.h"
#include "search/opssearch.h"
#include "search/opsconnection.h"
#include "search/patentlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

OpsSearchDialog::OpsSearchDialog(PatentList *list, std::function<OpsClient *()> opsClient, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
    , m_opsClient(std::move(opsClient))
    , m_query(new QComboBox(this))
    , m_count(new QSpinBox(this))
    , m_all(new QCheckBox(tr("全部"), this))
    , m_search(new QPushButton(tr("检索"), this))
    , m_stop(new QPushButton(tr("停止"), this))
    , m_progress(new QProgressBar(this))
    , m_status(new QLabel(this))
{
    setWindowTitle(tr("OPS检索 - %1").arg(ShownAppTitle()));
    setObjectName(QStringLiteral("OpsSearchDialog"));
    m_query->setEditable(true);
    m_query->addItems({QStringLiteral("ti=widget"), QStringLiteral("pa=\"ACME\""), QStringLiteral("pn=EP1000000"),
                       QStringLiteral("pd within \"2020 2021\"")});
    // The examples stay in the drop-down while the box itself starts empty.
    m_query->setCurrentText(QString());
    m_query->lineEdit()->setPlaceholderText(tr("CQL检索式，例如 ti=widget and pa=\"ACME\""));
    m_count->setRange(OpsSearchRun::MinWanted, MostWanted);
    m_count->setSingleStep(25);
    m_count->setValue(100);
    m_stop->setEnabled(false);
    // A range of 0 to 1 at 0 shows an empty bar until the first progress signal arrives.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status->setWordWrap(true);

    auto *examples = new QLabel(tr("示例：ti=widget（标题）  pa=\"ACME\"（申请人）  pn=EP1000000（公开号）  "
                                   "pd within \"2020 2021\"（公开日期）"),
                                this);
    examples->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(tr("检索式:"), m_query);
    auto *count = new QHBoxLayout;
    count->addWidget(m_count, 1);
    count->addWidget(m_all);
    form->addRow(tr("最多结果数:"), count);
    // While "all" is checked the count box is disabled and its value is ignored by start.
    connect(m_all, &QCheckBox::toggled, m_count, &QSpinBox::setDisabled);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_search);
    buttons->addWidget(m_stop);
    auto *close = new QPushButton(tr("关闭"), this);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(examples);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());
    m_search->setDefault(true);

    connect(m_search, &QPushButton::clicked, this, &OpsSearchDialog::start);
    // Stop only asks the run to end; the buttons are reset by finish once the run reports
    // finished.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run->stop();
    });
    connect(close, &QPushButton::clicked, this, &OpsSearchDialog::reject);
}

bool OpsSearchDialog::running() const
{
    return m_run && m_run->running();
}

QString OpsSearchDialog::addedText(int added, int received)
{
    return tr("检索完毕：共收到%1条，加入列表%2条。").arg(received).arg(added);
}

QString OpsSearchDialog::totalText(qint64 total, bool atLeast)
{
    // A total of 2000 with atLeast set reads as "2000+".
    return tr("共 %1 条结果").arg(atLeast ? QString::number(total) + QLatin1Char('+') : QString::number(total));
}

QString OpsSearchDialog::sliceText(int number, const QString &days, int received, int expected)
{
    return tr("第%1段（%2），已收到%3/%4条").arg(number).arg(days).arg(received).arg(expected);
}

void OpsSearchDialog::showProgress()
{
    // Status order: total, then the current slice, then the notices. removeAll drops empty lines,
    // so a total not yet known leaves no blank first line.
    QStringList lines{m_total};
    if (!m_slice.isEmpty())
        lines.append(m_slice);
    lines += m_notices;
    lines.removeAll(QString());
    m_status->setText(lines.join(QLatin1Char('\n')));
    emit progressShown(m_status->text());
}

void OpsSearchDialog::start()
{
    const QString query = m_query->currentText().trimmed();
    // An empty query, or a click while a run is active, starts nothing.
    if (query.isEmpty() || running())
        return;
    m_search->setEnabled(false);
    m_stop->setEnabled(true);
    m_status->setText(tr("正在检索，请稍候..."));
    // Counters and status pieces start over for each search.
    m_added = m_received = 0;
    m_total.clear();
    m_slice.clear();
    m_sliceNumber = 0;
    m_notices.clear();
    // The stored account comes from the keyring (or the secret's file) the first time.
    QPointer<OpsSearchDialog> self(this);
    // LoadStored answers later; without a complete account, finish reports it and no run is made.
    OpsAccount::LoadStored(this, [self, query](bool complete) {
        if (!self)
            return;
        if (!complete) {
            self->finish(OpsAccount::MissingAccountText());
            return;
        }
        // Any earlier run is deleted before a new one is made for this query.
        delete self->m_run;
        self->m_run = new OpsSearchRun(self->m_opsClient(), self);
        connect(self->m_run, &OpsSearchRun::recordsArrived, self, [self](const QList<PatentRecord> &records) {
            // received counts every record that arrives; added sums what addRecords returns, and
            // without a list only received grows.
            self->m_received += int(records.size());
            if (self->m_list)
                self->m_added += self->m_list->addRecords(records);
        });
        connect(self->m_run, &OpsSearchRun::progress, self, [self](int received, int expected) {
            // qMax(1, expected) keeps the bar's range from becoming 0 to 0, which a QProgressBar
            // shows as a busy indicator.
            self->m_progress->setRange(0, qMax(1, expected));
            self->m_progress->setValue(received);
            // The slice line is shown only once sliceStarted has given a slice number.
            if (self->m_sliceNumber > 0) {
                self->m_slice = sliceText(self->m_sliceNumber, self->m_sliceDays, received, expected);
                self->showProgress();
            }
        });
        connect(self->m_run, &OpsSearchRun::totalKnown, self, [self](qint64 total, bool atLeast) {
            self->m_total = totalText(total, atLeast);
            self->showProgress();
        });
        connect(self->m_run, &OpsSearchRun::sliceStarted, self, [self](int number, const OpsDays &days) {
            // Shown with the slice's first results, when the progress comes.
            self->m_sliceNumber = number;
            self->m_sliceDays = OpsDaysText(days);
        });
        connect(self->m_run, &OpsSearchRun::notice, self, [self](const QString &text) {
            self->m_notices.append(text);
            self->showProgress();
        });
        // finished goes straight to finish with its error text; an empty text means the search
        // completed.
        connect(self->m_run, &OpsSearchRun::finished, self, &OpsSearchDialog::finish);
        self->m_run->start(query, self->m_all->isChecked() ? OpsSearchRun::All : self->m_count->value());
    });
}

void OpsSearchDialog::finish(const QString &error)
{
    m_search->setEnabled(true);
    m_stop->setEnabled(false);
    // What could not be collected stays in sight with the outcome.
    QStringList lines{error.isEmpty() ? addedText(m_added, m_received) : error};
    lines += m_notices;
    lines.removeAll(QString());
    m_status->setText(lines.join(QLatin1Char('\n')));
}

void OpsSearchDialog::reject()
{
    // The run is asked to stop before the dialog closes; it remains a child of the dialog.
    if (m_run)
        m_run->stop();
    QDialog::reject();
}
