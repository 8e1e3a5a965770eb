/*
 * Builds a fixed-size, modal tool dialog with a find field and a replacement field for the
 * download list's addresses. "替换" runs UrlReplaceCommand and, when it succeeds, closes the dialog
 * and reports the counts. "取消" rejects.
 */
#include "download/ui/urlreplacedialog.h"

#include "download/urlreplace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

// Tool window showing only a title and a close button, with the fixed-size hint.
UrlReplace::UrlReplace(DownloadList &list, QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
    , m_list(list)
    , Text1(new QLineEdit(this))
    , Text2(new QLineEdit(this))
    , Command1(new QPushButton(tr("替换"), this))
    , Command2(new QPushButton(tr("取消"), this))
{
    setObjectName(QStringLiteral("UrlReplace"));
    // tr uses the class context "UrlReplace", which is the context UrlReplaceCaption is marked
    // under.
    setWindowTitle(tr(UrlReplaceCaption.toUtf8().constData()));
    setModal(true);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2->setObjectName(QStringLiteral("Text2"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));

    auto *label1 = new QLabel(tr("所有网址中的字符串："), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label2 = new QLabel(tr("将被全部替换为字符串："), this);
    label2->setObjectName(QStringLiteral("Label2"));
    // The single-column grid takes its width from this minimum.
    Text1->setMinimumWidth(360);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(Text1, 1, 0);
    grid->addWidget(label2, 2, 0);
    grid->addWidget(Text2, 3, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 4, 0);
    // SetFixedSize locks the dialog to the layout's size hint, so it cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in either field triggers "替换".
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &UrlReplace::replace);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    // adjustSize runs first so rect() already has the final size when the dialog is centred.
    adjustSize();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void UrlReplace::replace()
{
    const std::optional<UrlReplaceResult> result = UrlReplaceCommand(m_list, Text1->text(), Text2->text());
    // nullopt means the find text was refused with an error prompt; the dialog stays open for
    // another try.
    if (!result)
        return;
    // The dialog is accepted before the report, so the message appears after it has closed.
    accept();
    ReportUrlReplace(*result);
}
