/*
 * Wraps desktop services: the folder picker, reached through the prompter, revealing and opening
 * files, opening web addresses and opening text files in an editor. Each call stands alone and
 * keeps no state.
 */
#include "ui/desktop.h"

#include "base/folders.h"
#include "base/prompter.h"
#include "base/showntext.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

QString BrowseStartSelection(const QString &startPath)
{
    QString selection = startPath.trimmed().isEmpty() ? QDir::rootPath() : startPath;
    const QChar sep = QDir::separator();
    // Searching from the next-to-last character skips a trailing separator, so "/home/u/docs/" and
    // "/home/u/docs" both give "/home/u/".
    const qsizetype last = selection.lastIndexOf(sep, selection.size() - 2);
    if (selection.size() >= 2 && last >= 0)
        selection = selection.left(last + 1);
    if (!FolderExists(selection))
        selection = QDir::rootPath();
    return selection;
}

QString BrowseForFolder(QWidget *owner, const QString &startPath, const QString &title, bool includeFiles)
{
    Q_UNUSED(owner);
    const auto chosen = prompter().pickFolder(title, BrowseStartSelection(startPath), includeFiles);
    // A chosen folder gets native separators. Cancel or an empty answer falls back to the start
    // path, and either result gets a trailing separator.
    const QString result = chosen && !chosen->isEmpty() ? QDir::toNativeSeparators(*chosen) : startPath;
    return WithTrailingSeparator(result);
}

bool RevealInFolder(const QString &filePath)
{
    const QString path = filePath.trimmed();
    if (!FileExists(path))
        return false;
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();
#ifdef Q_OS_LINUX
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{uri} << QString();
    // On Linux the file manager is asked over the session bus to show the item, with a wait of at
    // most 2 seconds. Any other reply, or another platform, falls back to opening the containing
    // folder without selecting the file.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void OpenWithDefaultApp(const QString &filePath, QWidget *owner)
{
    Q_UNUSED(owner);
    if (!FileExists(filePath)) {
        prompter().error(ShownText("Shell", FileMissingText));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()));
}

bool OpenUrlInBrowser(const QString &address)
{
    // fromUserInput turns a bare host such as "example.org" into an http address.
    return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

bool OpenInTextEditor(const QString &filePath)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath())))
        return true;
    // After the desktop handler fails, $VISUAL and then $EDITOR are tried. Each is split like a
    // shell command with the file appended, so "editor --wait" runs editor with "--wait" and the
    // path. Blank variables are skipped.
    for (const char *variable : {"VISUAL", "EDITOR"}) {
        QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (command.isEmpty())
            continue;
        const QString program = command.takeFirst();
        if (QProcess::startDetached(program, command << filePath))
            return true;
    }
    return false;
}
