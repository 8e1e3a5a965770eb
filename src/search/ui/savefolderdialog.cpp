/*
 * A modal folder picker for queued downloads. The constructor fills the editable combo from the
 * recent-folder list and shows the stored save folder, and the three buttons lead to browse,
 * confirm or cancel. Confirm passes the typed text and every combo entry to ConfirmSaveFolder and
 * closes only when that yields a folder; cancel calls CancelSaveFolder before rejecting. The name
 * choice outlives each dialog in a file-level flag. Because the caller reads the outcome from
 * Runtime(), the close box is ignored and Escape goes through cancel.
 */
#include "search/ui/savefolderdialog.h"

#include "ui/combolist.h"
#include "ui/listhelpers.h"
#include "base/runtimesettings.h"
#include "base/savefolder.h"
#include "ui/desktop.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Whether "原文件名" was chosen when the dialog was last confirmed.
bool g_useSourceFileNames = false;

// Sets the object name and hands the same widget back, so a widget can be created, named and
// stored in one expression, as the member initialisers do.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}

fSeleFileSavePath::fSeleFileSavePath(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , Combo1(named(new QComboBox(this), "Combo1"))
    , Command1(named(new QPushButton(QStringLiteral("..."), this), "Command1"))
    , Option1(named(new QRadioButton(tr("原文件名"), this), "Option1"))
    , Option2(named(new QRadioButton(tr("文章标题名称"), this), "Option2"))
    , Command2(named(new QPushButton(tr("确定"), this), "Command2"))
    , Command3(named(new QPushButton(tr("取消"), this), "Command3"))
{
    setObjectName(QStringLiteral("fSeleFileSavePath"));
    setWindowTitle(tr("选择下载保存路径－Vornix软件"));
    setModal(true);
    Combo1->setEditable(true);
    Combo1->setMinimumWidth(360);
    Command1->setMaximumWidth(40);
    // The user cannot pick "原文件名"; it is only shown checked when the remembered flag is set.
    Option1->setEnabled(false);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(Combo1, 1);
    folderRow->addWidget(Command1);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(Option1);
    nameRow->addWidget(Option2);
    nameRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(named(new QLabel(tr("保存到文件夹："), this), "Label1"));
    layout->addLayout(folderRow);
    layout->addWidget(named(new QLabel(tr("保存文件名为："), this), "Label3"));
    layout->addLayout(nameRow);
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    (g_useSourceFileNames ? Option1 : Option2)->setChecked(true);
    LoadComboFromFile(Combo1, SaveListPath());
    QCoreApplication::processEvents();
    // Runtime().saveFolder is reloaded from storage each time the dialog opens, so the edit field
    // and Runtime() agree from the start.
    Runtime().saveFolder = StoredSaveFolder();
    Combo1->setEditText(Runtime().saveFolder);
    FitComboDropWidth(Combo1);

    connect(Command1, &QPushButton::clicked, this, &fSeleFileSavePath::browse);
    connect(Command2, &QPushButton::clicked, this, &fSeleFileSavePath::confirm);
    connect(Command3, &QPushButton::clicked, this, &fSeleFileSavePath::cancel);
}

bool fSeleFileSavePath::ask(QWidget *parent)
{
    fSeleFileSavePath dialog(parent);
    dialog.exec();
    // Uses the runtime flag, not exec's result code; nothing in this dialog sets that flag itself.
    return !Runtime().saveFolderCancelled;
}

void fSeleFileSavePath::browse()
{
    // The browse starts from whatever is typed, and the chosen folder replaces the edit text.
    Combo1->setEditText(BrowseForFolder(this, Combo1->currentText(), tr("请选择要浏览的文件夹:"), false));
}

void fSeleFileSavePath::confirm()
{
    // The choice is remembered before the folder is checked, so it is kept even when the folder is
    // refused.
    g_useSourceFileNames = Option1->isChecked();
    QStringList recent;
    for (int i = 0; i < Combo1->count(); ++i)
        recent.append(Combo1->itemText(i));
    const auto folder = ConfirmSaveFolder(Combo1->currentText(), recent);
    // A refused folder empties the edit field and keeps the dialog open for another try.
    if (!folder) {
        Combo1->setEditText(QString());
        return;
    }
    // The list gets the trimmed folder, while the edit text shows the folder exactly as returned.
    Combo1->addItem(folder->trimmed());
    Combo1->setEditText(*folder);
    accept();
}

void fSeleFileSavePath::cancel()
{
    CancelSaveFolder();
    reject();
}

void fSeleFileSavePath::closeEvent(QCloseEvent *event)
{
    // No close box: only "确定" and "取消" end the dialog.
    event->ignore();
}

void fSeleFileSavePath::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through cancel, so CancelSaveFolder runs rather than QDialog's plain reject;
    // every other key, Enter included, gets the base handling.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}
