/*
 * Builds the modal 设置 dialog and fills its controls from CurrentOptionValues. On 确定, it gathers
 * them back into an OptionValues for ApplyOptions. When applying fails, the dialog stays open; 关闭
 * rejects without storing anything. ApplyOptions also passes the new mode to the download window
 * when it is loaded.
 */
#include "ui/optionsdialog.h"

#include "base/options.h"
#include "base/runtimesettings.h"
#include "ui/formregistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QLabel *greyLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: grey;"));
    return label;
}

// Sets the object name and hands the same widget back, so a widget can be made and named inside a
// member initialiser or an addWidget call.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}

// Members are built in the order the header declares them. Text1's "10" is replaced by the stored
// value once the values are read below.
fOption::fOption(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Option1(named(new QRadioButton(tr("下载方式一 (支持HTTP，单线程，代理服务器下载)"), this), "Option1"))
    , Option2(named(new QRadioButton(tr("下载方式二 (支持HTTP，多线程下载)"), this), "Option2"))
    , Check1(named(new QCheckBox(tr("下载使用代理服务器"), this), "Check1"))
    , Check2(named(new QCheckBox(tr("提取网页信息时，提示下载保存路径"), this), "Check2"))
    , Text6(named(new QLineEdit(this), "Text6"))
    , Text8(named(new QLineEdit(this), "Text8"))
    , Text1(named(new QLineEdit(QStringLiteral("10"), this), "Text1"))
    , Command1(named(new QPushButton(tr("确定"), this), "Command1"))
    , Command2(named(new QPushButton(tr("关闭"), this), "Command2"))
{
    setObjectName(QStringLiteral("fOption"));
    setWindowTitle(tr("设置"));
    setModal(true);

    auto *label1 = named(new QLabel(tr("下载方式："), this), "Label1");
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);

    auto *proxy = new QGridLayout;
    // The left margin of 24 sets the proxy controls indented below the first download method's
    // button.
    proxy->setContentsMargins(24, 0, 0, 0);
    proxy->addWidget(Check1, 0, 0, 1, 3);
    proxy->addWidget(named(new QLabel(tr("地址："), this), "Label14"), 1, 0);
    proxy->addWidget(Text6, 1, 1);
    proxy->addWidget(named(greyLabel(tr("(如：proxy.example.com 或者 192.168.0.1)"), this), "Label6"), 1, 2);
    proxy->addWidget(named(new QLabel(tr("端口："), this), "Label15"), 2, 0);
    proxy->addWidget(Text8, 2, 1);
    proxy->addWidget(named(greyLabel(tr("(如：3128 或者 80 等等)"), this), "Label10"), 2, 2);

    // "下载文件大小不超过：       MB" with the box standing in the gap.
    auto *size = new QHBoxLayout;
    size->addWidget(named(new QLabel(tr("下载文件大小不超过："), this), "Label2"));
    Text1->setMaximumWidth(80);
    size->addWidget(Text1);
    size->addWidget(new QLabel(tr("MB"), this));
    // The window's 0 is a limit of nothing, unlike the command line's.
    size->addWidget(named(greyLabel(tr("(0：跳过所有非空文件)"), this), "LabelSizeZero"));
    size->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(Option1);
    layout->addLayout(proxy);
    layout->addWidget(Option2);
    layout->addWidget(Check2);
    layout->addLayout(size);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, matching the fixed-size window hint
    // given to QDialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Any stored mode other than 2 checks the first method.
    const OptionValues values = CurrentOptionValues();
    Check1->setChecked(values.proxyEnabled);
    Text6->setText(values.proxyHost);
    Text8->setText(values.proxyPort);
    (values.downloadMode == 2 ? Option2 : Option1)->setChecked(true);
    Check2->setChecked(values.promptSaveFolder);
    Text1->setText(values.maxFileSize);

    connect(Command1, &QPushButton::clicked, this, &fOption::confirm);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void fOption::confirm()
{
    OptionValues values;
    // The mode is 2 only when the second button is checked and 1 otherwise, the same split the
    // constructor reads.
    values.downloadMode = Option2->isChecked() ? 2 : 1;
    values.proxyEnabled = Check1->isChecked();
    values.proxyHost = Text6->text();
    values.proxyPort = Text8->text();
    values.promptSaveFolder = Check2->isChecked();
    values.maxFileSize = Text1->text();
    // On failure the dialog is not accepted; focus moves to the size box with its text selected,
    // so the value can be retyped at once.
    if (!ApplyOptions(values)) {
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    accept();
}

bool ApplyOptions(const OptionValues &values)
{
    if (!ApplyOptionValues(values))
        return false;
    // Only a loaded download window is updated, and only when it implements DownloadModeDisplay.
    // The mode shown is read back from Runtime() after applying, not taken from values.
    if (auto *display = dynamic_cast<DownloadModeDisplay *>(LoadedForm(FormNames::Download)))
        display->showDownloadMode(Runtime().downloadMode);
    return true;
}
