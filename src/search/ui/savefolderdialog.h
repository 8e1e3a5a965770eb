#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

// "选择下载保存路径－Vornix软件": asks for the target folder of queued
// downloads, offering the recent folders of "SaveList.dat". The caller reads
// Runtime().saveFolderCancelled and Runtime().saveFolder afterwards.
class fSeleFileSavePath final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(fSeleFileSavePath)
public:
    explicit fSeleFileSavePath(QWidget *parent = nullptr);

    // Shows the dialog modally; true when a folder was confirmed.
    static bool ask(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void browse();
    void confirm();
    void cancel();

    QComboBox *Combo1;
    QPushButton *Command1;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QPushButton *Command2;
    QPushButton *Command3;
};
