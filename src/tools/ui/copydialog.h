#pragma once

#include "tools/copyrules.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class CopyRun;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Form_Copy_Move": copies the caller's files into one folder, settling
// existing names by one of five rules. The caller fills the file list, sets
// the caption and shows the dialog modally.
class Form_Copy_Move final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form_Copy_Move)
public:
    explicit Form_Copy_Move(QWidget *parent = nullptr);
    ~Form_Copy_Move() override;

    // 文件全路径集合: the full paths of the files to copy.
    void setFiles(const QStringList &paths) { m_files = paths; }
    const QStringList &files() const { return m_files; }

    // One press on "开始" (or "停止" while a run goes). The run goes on after
    // the call returns; "复制文件完成！" follows its end when showMessage and
    // no file failed; the failures are said whatever showMessage is.
    void 执行(bool showMessage);

    bool running() const;
    CopyRule rule() const { return m_rule; }
    void setRule(CopyRule rule);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void browse();
    void runFinished();

    QLabel *Label1;
    QComboBox *Combo1;
    QPushButton *Command3;
    QGroupBox *Frame1;
    QRadioButton *Option1[5];
    QLabel *Label4;
    QLabel *Label3;
    QLabel *Label2;
    QProgressBar *ProgressBar1;
    QPushButton *Command1;
    QPushButton *Command2;

    QStringList m_files;
    CopyRule m_rule = DefaultCopyRule;
    QPointer<CopyRun> m_run;
    bool m_showMessage = false;
};
