/*
 * Builds the about dialog around one word-wrapped, selectable label holding AboutText(facts), with
 * an OK button captioned "确定" that accepts the dialog. ShowAboutBox fills it from
 * ProvidedAboutFacts and runs it modally on the stack, so each call makes a fresh box that is gone
 * once closed.
 */
#include "ui/aboutbox.h"

#include "base/apptitle.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

fAbout::fAbout(const AboutFacts &facts, QWidget *parent)
    : QDialog(parent)
    , Label1(new QLabel(AboutText(facts), this))
{
    setObjectName(QStringLiteral("fAbout"));
    // AboutCaption + " " + the title, as one text.
    setWindowTitle(tr("关于 %1").arg(ShownAppTitle()));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(480);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(buttons);
}

void ShowAboutBox(QWidget *owner)
{
    fAbout box(ProvidedAboutFacts(), owner);
    box.exec();
}
