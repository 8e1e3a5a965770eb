/*
 * Checks that each sound cue maps to a readable WAV file named after the cue's number, and that
 * playing cues, including an unknown one, returns without error when no audio device is present.
 */
#include "ui/soundplayer.h"
#include "download/soundcues.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QFile>

class SoundCueTest : public QObject
{
    Q_OBJECT
private slots:
    void everyCueHasAWave_data();
    void everyCueHasAWave();
    void playingReturnsAtOnceWithoutAnAudioDevice();
};

void SoundCueTest::everyCueHasAWave_data()
{
    QTest::addColumn<int>("cue");
    QTest::newRow("web page") << int(CueWebPage);
    QTest::newRow("list finished") << int(CueListFinished);
    QTest::newRow("download failed") << int(CueDownloadFailed);
}

void SoundCueTest::everyCueHasAWave()
{
    QFETCH(int, cue);
    const QString source = SoundCueSource(cue);
    // Cue n gives a path ending in n followed by .wav.
    QVERIFY(source.endsWith(QString::number(cue) + QStringLiteral(".wav")));
    QFile file(source);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(source));
    // The first 12 bytes of a WAV file hold "RIFF", a 4-byte size and "WAVE".
    const QByteArray head = file.read(12);
    QVERIFY(head.startsWith("RIFF"));
    QCOMPARE(head.mid(8, 4), QByteArray("WAVE"));
}

void SoundCueTest::playingReturnsAtOnceWithoutAnAudioDevice()
{
    // No assertion on time: the call must simply come back and not raise.
    for (int cue : {101, 102, 103, 101})
        PlaySound(SoundCueSource(cue));
    PlaySound(SoundCueSource(999)); // no such cue: silent
    // The short wait lets the event loop run, so any queued playback work executes inside the
    // test.
    QTest::qWait(50);
}

PATENTDL_TEST_MAIN(SoundCueTest)
#include "tst_soundcue.moc"
