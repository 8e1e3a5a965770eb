#include "ui/soundplayer.h"

#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

void PlaySound(const QString &source)
{
    if (!QCoreApplication::instance())
        return;
    // One effect per sound, kept for the whole run so that playing stays
    // asynchronous and repeated cues reuse the decoded sound.
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[source];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(source.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + source)
                                                              : QUrl::fromLocalFile(source));
    }
    effect->play();
}
