#pragma once

#include <QDialog>

#include <functional>

class OpsClient;
class OpsSearchRun;
class PatentList;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

// "OPS检索": a CQL query to Open Patent Services whose results join the
// patent list, with progress and stop.
class OpsSearchDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpsSearchDialog)
public:
    // The search asks the client that opsClient gives (the program's one).
    OpsSearchDialog(PatentList *list, std::function<OpsClient *()> opsClient, QWidget *parent = nullptr);

    QComboBox *queryBox() const { return m_query; }
    QSpinBox *countBox() const { return m_count; }
    QCheckBox *allBox() const { return m_all; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *stopButton() const { return m_stop; }
    QLabel *statusLabel() const { return m_status; }
    bool running() const;

    static QString addedText(int added, int received);
    // "共 4500 条结果", "共 10000+ 条结果" where the service caps its count.
    static QString totalText(qint64 total, bool atLeast);
    // "第3段（2020-01-01 - 2020-06-30），已收到4100/4500条"
    static QString sliceText(int number, const QString &days, int received, int expected);
    // The most the count box offers; "全部" takes every result.
    static constexpr int MostWanted = 1000000;

signals:
    // The status line changed while searching (total, slice, what was left out).
    void progressShown(const QString &text);

private:
    void start();
    void finish(const QString &error);
    void showProgress();
    void reject() override;

    PatentList *m_list;
    std::function<OpsClient *()> m_opsClient;
    OpsSearchRun *m_run = nullptr;
    QComboBox *m_query;
    QSpinBox *m_count;
    QCheckBox *m_all;
    QPushButton *m_search;
    QPushButton *m_stop;
    QProgressBar *m_progress;
    QLabel *m_status;
    int m_added = 0;
    int m_received = 0;
    QString m_total; // totalText of the search, once known
    QString m_slice; // the slice being collected: its number and days
    int m_sliceNumber = 0;
    QString m_sliceDays;
    QStringList m_notices;
};
