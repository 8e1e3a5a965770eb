/*
 * Finds the wave file of a sound cue by number, preferring an installed file over the built-in
 * resource.
 */
#include "download/soundcues.h"

#include "base/programfiles.h"

QString SoundCueSource(int cue)
{
    const QString name = QString::number(cue) + QStringLiteral(".wav");
    const QString installed = FindDataFile(name);
    if (!installed.isEmpty())
        return installed;
    return QStringLiteral(":/sounds/") + name;
}
