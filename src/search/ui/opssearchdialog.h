#pragma once

#include <QDialog>

#include <functional>

class OpsClient;
class OpsSearchRun;
class PatentList;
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
    QPushButton *searchButton() const { return m_search; }
    QPushButton *stopButton() const { return m_stop; }
    QLabel *statusLabel() const { return m_status; }
    bool running() const;

    static QString addedText(int added, int received);

private:
    void start();
    void finish(const QString &error);
    void reject() override;

    PatentList *m_list;
    std::function<OpsClient *()> m_opsClient;
    OpsSearchRun *m_run = nullptr;
    QComboBox *m_query;
    QSpinBox *m_count;
    QPushButton *m_search;
    QPushButton *m_stop;
    QProgressBar *m_progress;
    QLabel *m_status;
    int m_added = 0;
    int m_received = 0;
};
