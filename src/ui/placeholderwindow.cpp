#include "ui/placeholderwindow.h"

#include "base/apptitle.h"
#include "ui/mainwindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString &formName, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_formName(formName)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(formName + QStringLiteral(" - ") + ShownAppTitle());
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("此窗口尚在建设中（临时窗口）。"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(640, 400);
}

void PlaceholderWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    MainWindows::instance().mainWindowClosed(m_formName);
}
