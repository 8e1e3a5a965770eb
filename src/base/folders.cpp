/*
 * Path helpers over QDir and QFileInfo; EnsureFolder builds a path one component at a time,
 * creating each missing folder and reporting bad names through the prompter.
 */
#include "base/folders.h"

#include "base/filenames.h"
#include "base/prompter.h"
#include "base/showntext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString PathSeparator()
{
    return QString(QDir::separator());
}

QString WithTrailingSeparator(const QString &path)
{
    if (path.endsWith(QDir::separator()) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + PathSeparator();
}

Qt::CaseSensitivity PathCaseSensitivity()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A folder at the path does not count as a file.
    return info.exists() && !info.isDir();
}

bool FolderExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

QString EnsureFolder(const QString &path)
{
#ifdef Q_OS_WIN
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = path.split(separators);
#else
    const QStringList parts = path.split(QLatin1Char('/'));
#endif
    const QString sep = PathSeparator();

    QString built;
    qsizetype next = 1;
    // A path that starts with two separators is a network path: "\\server\share\x" splits into "",
    // "", "server", and so on, so the server name is kept uncleaned and folders are made only
    // after it.
    const bool network = parts.size() >= 2 && parts.at(0).isEmpty() && parts.at(1).isEmpty() && path.size() >= 2;
    if (network) {
        if (parts.size() < 3 || parts.at(2).isEmpty()) {
            prompter().error(ShownText("Folders", FolderNameErrorText));
            return {};
        }
        built = sep + sep + parts.at(2);
        next = 3;
    } else {
        // The first part is kept uncleaned: it is empty for "/home/u", so built grows to "/home"
        // and then "/home/u".
        built = parts.value(0);
    }

    for (qsizetype i = next; i < parts.size(); ++i) {
        // An empty part, from a trailing or doubled separator, ends the path there.
        if (parts.at(i).isEmpty())
            break;
        const QString component = SafeFolderName(parts.at(i));
        if (component.isEmpty()) {
            prompter().error(ShownText("Folders", FolderNameErrorText));
            break;
        }
        built += sep + component;
        if (!FolderExists(built))
            QDir().mkdir(built);
    }

    // A failed mkdir is not reported; this final check alone decides whether the path comes back.
    if (!built.isEmpty() && FolderExists(built))
        return built;
    return {};
}
