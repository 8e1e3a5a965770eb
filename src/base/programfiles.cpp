/*
 * Finds the program's read-only files. Each search tries the executable's own folder first, then a
 * data or helper folder reached by a relative path from it, and returns the first regular file
 * with that name.
 */
#include "base/programfiles.h"

#include "installdirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString Below(const QString &programFolder, const char *relative)
{
    // cleanPath folds ".." parts, so a relative path that climbs out of the program folder ends as
    // a plain path.
    return QDir::cleanPath(programFolder + QLatin1Char('/') + QString::fromUtf8(relative));
}
}

QStringList DataFolders(const QString &programFolder)
{
    return {QDir::cleanPath(programFolder), Below(programFolder, InstallDirs::dataFromBin)};
}

QStringList HelperFolders(const QString &programFolder)
{
    return {QDir::cleanPath(programFolder), Below(programFolder, InstallDirs::helpersFromBin)};
}

QString FindIn(const QStringList &folders, const QString &name)
{
    for (const QString &folder : folders) {
        const QFileInfo candidate(folder + QLatin1Char('/') + name);
        // isFile follows links and rejects folders, so a folder of that name is passed over.
        if (candidate.isFile())
            return candidate.filePath();
    }
    return {};
}

QString FindDataFile(const QString &name)
{
    return FindIn(DataFolders(QCoreApplication::applicationDirPath()), name);
}

QString FindHelperProgram(const QString &name)
{
    return FindIn(HelperFolders(QCoreApplication::applicationDirPath()), name);
}
