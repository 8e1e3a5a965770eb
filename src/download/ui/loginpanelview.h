#pragma once

#include <QWidget>

class LoginPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The controls of the login panel (PicWebBK's content) wired to the
// LoginPanel; the browser pane's widget is placed below them when it exists.
class LoginPanelView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginPanelView)
public:
    LoginPanelView(LoginPanel &panel, QWidget *parent = nullptr);
    ~LoginPanelView() override;

    // Web1's widget; the view lays it out from now on.
    void setPaneWidget(QWidget *widget);
    QWidget *paneWidget() const { return m_paneWidget; }

signals:
    // "关闭(隐藏)" was pressed; the window hides the panel.
    void hideRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPane();

    LoginPanel &m_panel;
    QWidget *m_controls;
    QWidget *m_paneWidget = nullptr;

    QLabel *Label6;
    QLineEdit *Text1;
    QPushButton *Command2;
    QCheckBox *Check1;
    QPushButton *Command3;
    QRadioButton *Option4;
    QLineEdit *Text2;
    QLabel *Label10;
    QLineEdit *Text3;
    QRadioButton *Option5;
    QLabel *Label11;
    QComboBox *Combo3;
    QPushButton *Command5;
    QCheckBox *Check2;
};
