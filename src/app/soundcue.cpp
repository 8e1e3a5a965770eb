#include "app/soundcue.h"

#include "app/programfiles.h"

#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

QString SoundCueSource(int cue)
{
    const QString name = QString::number(cue) + QStringLiteral(".wav");
    const QString installed = FindDataFile(name);
    if (!installed.isEmpty())
        return installed;
    return QStringLiteral(":/sounds/") + name;
}

void PlaySoundCue(int cue)
{
    if (!QCoreApplication::instance())
        return;
    // One effect per cue, kept for the whole run so that playing stays
    // asynchronous and repeated cues reuse the decoded sound.
    static QHash<int, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[cue];
    if (!effect) {
        const QString source = SoundCueSource(cue);
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(source.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + source)
                                                              : QUrl::fromLocalFile(source));
    }
    effect->play();
}
