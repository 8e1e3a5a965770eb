/*
 * Decides at start whether this process runs the windows or hands its request to the copy that
 * already does. Each outcome of HandOverToRunningCopy becomes a kept SingleCopy, an exit status, a
 * line for standard error, or some of these. When this start runs the windows, later requests that
 * RefusalFor lets through, given this copy's search host, OPS host and language, are routed into
 * them by takeIntoWindows.
 */
#include "shell/windowscopy.h"

#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/settingskeys.h"
#include "download/ui/downloadwindow.h"
#include "search/searchhost.h"
#include "shell/handoverclient.h"
#include "shell/singlecopy.h"

#include <QDir>
#include <QWidget>

namespace {
void takeIntoWindows(const HandOverRequest &request)
{
    QWidget *launcher = MainWindows::instance().launcher();
    // A request without a list only brings the launcher forward, and does nothing when there is no
    // launcher.
    if (request.downloadList.isEmpty()) {
        if (launcher) {
            launcher->show();
            launcher->raise();
            launcher->activateWindow();
        }
        return;
    }
    // As a start with the list: the download window in front, the launcher
    // out of the way until the last main window closes.
    if (launcher)
        launcher->hide();
    // If the form shown is not a download window, the list is not imported.
    if (auto *downloads = qobject_cast<fFileDownload *>(MainWindows::instance().show(FormNames::Download)))
        downloads->importListFile(request.downloadList);
}

QString holderText(const SingleCopy &copy)
{
    const qint64 pid = copy.holder();
    // A known process 4242 gives " (process 4242)", and an unknown holder (0) adds nothing.
    return pid > 0 ? QStringLiteral(" (process %1)").arg(pid) : QString();
}
}

QString LanguageCode(InterfaceLanguage language)
{
    return language == InterfaceLanguage::English ? QStringLiteral("en") : QStringLiteral("zh");
}

WindowsCopyStart StartWindowsCopy(const HandOverRequest &request, InterfaceLanguage inForce)
{
    auto copy = std::make_unique<SingleCopy>(ProgramDataFolder());
    const HandOverOutcome outcome = HandOverToRunningCopy(*copy, request);
    WindowsCopyStart start;
    const QString running = QStringLiteral("patentdl: the windows run already%1").arg(holderText(*copy));
    switch (outcome.kind) {
    case HandOverOutcome::Kind::Claimed: {
        // A claim without a listening socket still runs the windows. Only the line on standard
        // error tells that later starts will not reach them.
        if (!copy->listening())
            start.line = QStringLiteral("patentdl: later starts cannot reach these windows: %1").arg(copy->error());
        const QString language = LanguageCode(inForce);
        copy->setDecision([language](const HandOverRequest &asked) {
            return RefusalFor(asked, {SearchServiceHost(), OpsServiceHost(), language});
        });
        // The copy is the connection's context, so the route ends when the copy is destroyed.
        QObject::connect(copy.get(), &SingleCopy::handedOver, copy.get(), takeIntoWindows);
        start.copy = std::move(copy);
        break;
    }
    case HandOverOutcome::Kind::NoLock:
        // The lists cannot be kept there either; the windows say so.
        start.line = QStringLiteral("patentdl: cannot lock %1: %2; a second copy of the windows is not kept out")
                         .arg(QDir::toNativeSeparators(SingleCopy::lockFilePath(ProgramDataFolder())), copy->error());
        // No exitStatus is set, so this start goes on to open its windows, and the copy left out
        // of start is destroyed on return.
        break;
    case HandOverOutcome::Kind::Taken:
        start.exitStatus = 0;
        break;
    case HandOverOutcome::Kind::Refused:
        start.exitStatus = 1;
        start.line = QStringLiteral("%1 with %2 %3, not %4; quit them to start with another")
                         .arg(running, outcome.refusal.option, outcome.refusal.running, outcome.refusal.asked);
        break;
    case HandOverOutcome::Kind::NoAnswer:
        start.exitStatus = 1;
        // The integer division drops the remainder, so a timeout of 2500 ms would read as 2 s.
        start.line = QStringLiteral("%1 and did not answer within %2 s").arg(running).arg(HandOverTimeoutMs / 1000);
        break;
    case HandOverOutcome::Kind::Unreadable:
        start.exitStatus = 1;
        start.line = QStringLiteral("%1 and gave an answer this start cannot read (another version?)").arg(running);
        break;
    }
    return start;
}
