#pragma once

#include <QDialog>

class DownloadList;
class QLineEdit;
class QPushButton;

// "网址批量替换": replaces a text in the addresses of every row of the list.
class UrlReplace final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UrlReplace)
public:
    UrlReplace(DownloadList &list, QWidget *parent = nullptr);

private:
    void replace();

    DownloadList &m_list;
    QLineEdit *Text1;
    QLineEdit *Text2;
    QPushButton *Command1;
    QPushButton *Command2;
};
