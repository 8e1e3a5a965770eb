#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "OPS帐号设置": the consumer key and secret of Open Patent Services, a
// connection test, and saving (OpsAccount::Save: key to the settings, secret
// to the keyring, else to its file or for this run, as the user answers).
class OpsAccountDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpsAccountDialog)
public:
    explicit OpsAccountDialog(QWidget *parent = nullptr);

    QLineEdit *keyEdit() const { return m_key; }
    QLineEdit *secretEdit() const { return m_secret; }
    QPushButton *testButton() const { return m_test; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *messageLabel() const { return m_message; }

private:
    void test();
    void save();
    void setBusy(bool busy);

    QLineEdit *m_key;
    QLineEdit *m_secret;
    QPushButton *m_test;
    QPushButton *m_save;
    QLabel *m_message;
};
