/*
 * Dialog for editing the OPS consumer key and secret, filled from the credentials in force. test
 * and save each check that both fields are filled, disable both buttons while their asynchronous
 * call runs, and re-enable them in the callback. Each callback holds the dialog through a QPointer
 * and does nothing if the dialog is gone by the time the answer arrives.
 */
#include "search/ui/opsaccountdialog.h"

#include "base/apptitle.h"
#include "base/prompter.h"
#include "base/settingskeys.h"
#include "search/opsaccount.h"
#include "search/opsconnection.h"
#include "search/searchhost.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

OpsAccountDialog::OpsAccountDialog(QWidget *parent)
    : QDialog(parent)
    , m_key(new QLineEdit(this))
    , m_secret(new QLineEdit(this))
    , m_test(new QPushButton(tr("测试连接"), this))
    , m_save(new QPushButton(tr("保存"), this))
    , m_message(new QLabel(this))
{
    setWindowTitle(tr("OPS帐号设置 - %1").arg(ShownAppTitle()));
    setObjectName(QStringLiteral("OpsAccountDialog"));
    const OpsCredentials current = OpsCredentialsInForce();
    // The key falls back to the stored setting when the credentials in force have none; the secret
    // has no such fallback.
    m_key->setText(current.key.isEmpty() ? ReadSetting(Keys::OpsConsumerKey) : current.key);
    m_secret->setText(current.secret);
    m_secret->setEchoMode(QLineEdit::Password);
    m_message->setWordWrap(true);

    auto *hint = new QLabel(
        tr("在欧洲专利局开发者门户注册后可免费获得密钥(Key)和密码(Secret)。服务地址：%1").arg(OpsServiceHost()), this);
    hint->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(tr("密钥(Key):"), m_key);
    form->addRow(tr("密码(Secret):"), m_secret);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_test, QDialogButtonBox::ActionRole);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
    // A fixed width of 460 pixels with the height the layout asks for.
    resize(460, sizeHint().height());

    connect(m_test, &QPushButton::clicked, this, &OpsAccountDialog::test);
    connect(m_save, &QPushButton::clicked, this, &OpsAccountDialog::save);
    // The Save button's accept role is not wired to accept, so a click alone never closes the
    // dialog; save closes it only after OpsAccount::Save has answered.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void OpsAccountDialog::setBusy(bool busy)
{
    m_test->setEnabled(!busy);
    m_save->setEnabled(!busy);
}

void OpsAccountDialog::test()
{
    // The fields are taken as typed, without trimming.
    const OpsCredentials credentials{m_key->text(), m_secret->text()};
    if (!credentials.isComplete()) {
        m_message->setText(OpsClient::missingCredentialsText());
        return;
    }
    setBusy(true);
    m_message->setText(tr("正在连接OPS服务，请稍候..."));
    QPointer<OpsAccountDialog> self(this);
    // The success flag is ignored: the message is shown whether the test succeeded or not.
    OpsAccount::TestConnection(OpsServiceHost(), credentials, this, [self](bool, const QString &message) {
        if (!self)
            return;
        self->setBusy(false);
        self->m_message->setText(message);
    });
}

void OpsAccountDialog::save()
{
    const OpsCredentials credentials{m_key->text(), m_secret->text()};
    if (!credentials.isComplete()) {
        m_message->setText(OpsClient::missingCredentialsText());
        return;
    }
    setBusy(true);
    QPointer<OpsAccountDialog> self(this);
    OpsAccount::Save(credentials, this, [self](const OpsAccount::SaveResult &result) {
        if (!self)
            return;
        self->setBusy(false);
        self->m_message->setText(result.message);
        // The account is kept either way. Saved in the keyring: nothing more
        // to say. In the file or for this run only: the user learns where
        // (or why not) before the dialog goes.
        if (result.keptIn != OpsAccount::KeptIn::Keyring)
            prompter().info(result.message);
        // self is checked again before accept, so a dialog destroyed while the message was shown
        // is not touched.
        if (self)
            self->accept();
    });
}
