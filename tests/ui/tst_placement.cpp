/*
 * Checks how window geometry is converted to and from stored settings and where a dialog opens.
 * PlacementToStore and PlacementToRestore convert between pixels and stored values fifteen times
 * larger, together with a screen size text. A stored "0*0", another screen size or nothing saved
 * makes the window open maximised. SaveWindowPlacement and RestoreWindowPlacement are checked
 * through a real widget and SettingsStore, and FrameOverOpener through plain rectangles. init
 * gives each slot empty settings.
 */
#include "ui/maximise.h"
#include "base/settingsstore.h"
#include "ui/windowfit.h"
#include "ui/windowplacement.h"
#include "support/testmain.h"

#include <QScreen>
#include <QWidget>

class PlacementTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { UseFreshSettings(); }

    void restore_data();
    void restore();
    void store_data();
    void store();
    void roundTripThroughAWindow();
    void maximisedWindowsGetTheScreenAsNormalGeometry();
    void overTheOpener_data();
    void overTheOpener();
};

void PlacementTest::restore_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QSize>("screen");
    // The four stored numbers are top, left, width and height: in the first row, top 1500 and left
    // 3000 become y 100 and x 200.
    QTest::addColumn<QList<int>>("tlwh");
    QTest::addColumn<bool>("maximise");
    QTest::addColumn<QRect>("frame");
    const QSize screen(1920, 1080);
    QTest::newRow("same screen") << "1920*1080" << screen << QList<int>{1500, 3000, 15000, 9000} << false
                                 << QRect(200, 100, 1000, 600);
    QTest::newRow("saved maximised") << "0*0" << screen << QList<int>{100, 100, 15000, 10000} << true << QRect();
    QTest::newRow("other screen size") << "1280*1024" << screen << QList<int>{100, 100, 15000, 10000} << true
                                       << QRect();
    // "000" is no screen size text and is treated as nothing saved.
    QTest::newRow("nothing saved yet") << "000" << screen << QList<int>{100, 100, 15000, 10000} << true << QRect();
    // Left 150 becomes x 10 and top -300 becomes 0. Width 2000 is raised to 4000, which truncates
    // to 266 pixels after dividing by 15, and the expected height 200 shows that height 1000 is
    // raised to 3000.
    QTest::newRow("narrow width raised to 4000, negative top to 0")
        << "1920*1080" << screen << QList<int>{-300, 150, 2000, 1000} << false << QRect(10, 0, 266, 200);
}

void PlacementTest::restore()
{
    QFETCH(QString, stored);
    QFETCH(QSize, screen);
    QFETCH(QList<int>, tlwh);
    QFETCH(bool, maximise);
    QFETCH(QRect, frame);
    const RestoredPlacement restored = PlacementToRestore(stored, screen, tlwh[0], tlwh[1], tlwh[2], tlwh[3]);
    QCOMPARE(restored.maximise, maximise);
    // The frame is compared only when the window is not maximised.
    if (!maximise)
        QCOMPARE(restored.frame, frame);
}

void PlacementTest::store_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QString>("screenText");
    QTest::addColumn<bool>("hasFrame");
    QTest::newRow("maximised stores 0*0 only") << true << "0*0" << false;
    QTest::newRow("normal stores the screen and the frame") << false << "1920*1080" << true;
}

void PlacementTest::store()
{
    QFETCH(bool, maximised);
    QFETCH(QString, screenText);
    QFETCH(bool, hasFrame);
    // The frame at 10, 20 with size 800 x 600 is stored as 150, 300, 12000 and 9000, each value
    // times 15; a maximised window stores only "0*0" and no frame.
    const StoredPlacement stored = PlacementToStore(maximised, QSize(1920, 1080), QRect(10, 20, 800, 600));
    QCOMPARE(stored.screen, screenText);
    QCOMPARE(stored.hasFrame, hasFrame);
    if (hasFrame) {
        QCOMPARE(stored.left, 150);
        QCOMPARE(stored.top, 300);
        QCOMPARE(stored.width, 12000);
        QCOMPARE(stored.height, 9000);
    }
}

void PlacementTest::roundTripThroughAWindow()
{
    QWidget window;
    // The object name is the settings group the placement is kept under.
    window.setObjectName(QStringLiteral("fFileDownload"));
    window.move(40, 60);
    window.resize(700, 500);
    SaveWindowPlacement(&window);
    SettingsStore &store = SettingsStore::instance();
    QCOMPARE(store.get(QStringLiteral("fFileDownload"), QStringLiteral("分辨率"), {}),
             ScreenText(window.screen()->size()));
    // The width of 700 pixels is stored as 10500.
    QCOMPARE(store.get(QStringLiteral("fFileDownload"), QStringLiteral("宽"), {}), QStringLiteral("10500"));

    QWidget again;
    again.setObjectName(QStringLiteral("fFileDownload"));
    RestoreWindowPlacement(&again);
    QVERIFY(!again.isMaximized());
    QCOMPARE(again.size(), QSize(700, 500));
    QCOMPARE(again.pos(), QPoint(40, 60));

    // Overwriting only the screen text with "0*0" makes the next restore maximise, whatever frame
    // is still stored.
    store.save(QStringLiteral("fFileDownload"), QStringLiteral("分辨率"), QStringLiteral("0*0"));
    QWidget maximised;
    maximised.setObjectName(QStringLiteral("fFileDownload"));
    RestoreWindowPlacement(&maximised);
    QVERIFY(maximised.windowState() & Qt::WindowMaximized);
    QCOMPARE(maximised.geometry(), maximised.screen()->availableGeometry());
}

// Where nothing maximises the window (a bare X server), it still opens at
// the size of the screen, not at the size of its first layout.
void PlacementTest::maximisedWindowsGetTheScreenAsNormalGeometry()
{
    QWidget window;
    window.resize(600, 330);
    MaximiseWithScreenGeometry(&window);
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    const QRect screen = window.screen()->availableGeometry();
    QCOMPARE(window.geometry(), screen);
    window.show();
    // After leaving the maximised state, the window keeps the screen's size rather than 600 x 330.
    window.setWindowState(Qt::WindowNoState);
    QCOMPARE(window.size(), screen.size());
}

void PlacementTest::overTheOpener_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("opener");
    QTest::addColumn<QRect>("placed");
    const QSize none(0, 0);
    // The free area is 1600 x 1000 below a 40-pixel panel.
    QTest::newRow("room all round: centred over the opener")
        << QSize(400, 300) << none << QRect(100, 140, 1000, 680) << QRect(400, 330, 400, 300);
    QTest::newRow("opener low on the screen: moved up to end at the bottom")
        << QSize(853, 560) << none << QRect(300, 500, 1000, 680) << QRect(373, 480, 853, 560);
    QTest::newRow("opener off the right edge: moved left to end at the edge")
        << QSize(600, 400) << none << QRect(1400, 300, 600, 400) << QRect(1000, 300, 600, 400);
    QTest::newRow("taller than the free area: cut to it")
        << QSize(800, 1200) << none << QRect(400, 300, 800, 400) << QRect(400, 40, 800, 1000);
    QTest::newRow("a minimum larger than the area: kept, top left in the area")
        << QSize(800, 1200) << QSize(700, 1100) << QRect(400, 300, 800, 400) << QRect(400, 40, 800, 1100);
}

void PlacementTest::overTheOpener()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, minimum);
    QFETCH(QRect, opener);
    QFETCH(QRect, placed);
    QCOMPARE(FrameOverOpener(frame, minimum, opener, QRect(0, 40, 1600, 1000)), placed);
}

PATENTDL_TEST_MAIN(PlacementTest)
#include "tst_placement.moc"
