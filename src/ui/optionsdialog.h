#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "设置": download engine, proxy and size limit.
struct OptionValues;

// Applies and stores the values as ApplyOptionValues does, then shows the
// new download mode in the download window when it is loaded.
bool ApplyOptions(const OptionValues &values);

class fOption final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(fOption)
public:
    explicit fOption(QWidget *parent = nullptr);

private:
    void confirm();

    QRadioButton *Option1;
    QRadioButton *Option2;
    QCheckBox *Check1;
    QCheckBox *Check2;
    QLineEdit *Text6;
    QLineEdit *Text8;
    QLineEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command2;
};
