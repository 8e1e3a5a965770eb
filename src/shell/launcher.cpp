/*
 * Builds the fixed-size launcher: cover picture, version and loading labels, a hidden update
 * notice and three buttons. load shows and centres it, lets it paint, does the start-up work and
 * arms a 100 ms single-shot timer whose tick enables the entry buttons and starts the version
 * check. The entry buttons hide the launcher and show the search or merge window; closeEvent
 * refuses every close until the exit button has been pressed.
 */
#include "shell/launcher.h"

#include "base/apptitle.h"
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/osdescription.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "ui/desktop.h"
#include "shell/coverpicture.h"
#include "shell/versionnotice.h"
#include "version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// With CustomizeWindowHint and only a title hint, the frame has a title bar but no minimise,
// maximise or close button.
fCover::fCover(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Image1(new QLabel(this))
    , Label1(new QLabel(tr("版本："), this))
    , Label2(new QLabel(this))
    , Label3(new QLabel(tr("正在加载组件，请稍候..."), this))
    , Command1(new QPushButton(tr("检索和下载"), this))
    , Command2(new QPushButton(tr("PDF文件合并"), this))
    , Command3(new QPushButton(tr("退出软件"), this))
    , Timer1(new QTimer(this))
    , m_versionCheck(new VersionCheck(this))
{
    setObjectName(QStringLiteral("fCover"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Timer1->setObjectName(QStringLiteral("Timer1"));

    Image1->setPixmap(QPixmap::fromImage(CoverPicture()));
    Label2->setStyleSheet(QStringLiteral("color: red; text-decoration: underline;"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->hide();
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 8); // the picture sits at 10,10 twips
    layout->addWidget(Image1);
    auto *info = new QHBoxLayout;
    info->setContentsMargins(8, 0, 8, 0);
    info->addWidget(Label1);
    info->addStretch();
    info->addWidget(Label3);
    layout->addLayout(info);
    layout->addWidget(Label2);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(Command3);
    layout->addLayout(buttons);
    // SetFixedSize pins the window to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Timer1, &QTimer::timeout, this, &fCover::startupTick);
    connect(m_versionCheck, &VersionCheck::newerVersion, this, [this](const QString &notice, const QString &page) {
        Label2->setText(notice);
        Label2->show();
        // A newer version both shows the notice and passes its page to OpenUrlInBrowser at once,
        // without asking.
        OpenUrlInBrowser(page);
    });
    connect(Command1, &QPushButton::clicked, this, &fCover::openSearch);
    connect(Command2, &QPushButton::clicked, this, &fCover::openMerge);
    connect(Command3, &QPushButton::clicked, this, [this] {
        m_exiting = true;
        // m_exiting is set first so closeEvent accepts any close of this window that exitProgram
        // brings about.
        MainWindows::instance().exitProgram();
    });
    MainWindows::instance().setLauncher(this);
}

QString fCover::versionText()
{
    return tr("版本:%1.%2.%3").arg(BuildVersion::major).arg(BuildVersion::minor).arg(BuildVersion::revision);
}

void fCover::load()
{
    setWindowTitle(ShownAppTitle());
    Label1->setText(versionText());
    // adjustSize first, so rect() has the final size when the window is centred on the available
    // screen area.
    adjustSize();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    QCoreApplication::processEvents(); // paint the picture and the loading text
    OSDescription();
    Runtime().loadMaxFileSize();
    // The tick fires no sooner than 100 ms from here, and only once events are processed again.
    Timer1->start();
    Label3->hide();
}

void fCover::startupTick()
{
    Timer1->stop();
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    // The version check starts only once the buttons are usable, against the base address read
    // from the settings.
    m_versionCheck->request(ReadSetting(Keys::UpdateBaseAddress));
}

void fCover::openSearch()
{
    hide();
    MainWindows::instance().show(FormNames::Search);
}

void fCover::openMerge()
{
    hide();
    MainWindows::instance().show(FormNames::Merge);
}

void fCover::closeEvent(QCloseEvent *event)
{
    // "退出软件" is the only way out.
    if (m_exiting)
        event->accept();
    else
        event->ignore();
}
