/*
 * Converts a window's placement to and from the settings store, in twips at 15 per pixel, tied to
 * the screen size as text. PlacementToStore and PlacementToRestore do the arithmetic on plain
 * values. SaveWindowPlacement and RestoreWindowPlacement read or change the window and the keys in
 * the section named by its objectName.
 */
#include "ui/windowplacement.h"

#include "ui/maximise.h"
#include "base/settingskeys.h"
#include "base/settingsstore.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
// The smallest stored size a restore accepts: after integer division, 4000 twips is 266 pixels
// wide and 3000 is 200 high.
constexpr int MinWidthTwips = 4000;
constexpr int MinHeightTwips = 3000;

QSize screenSizeOf(const QWidget *window)
{
    const QScreen *screen = window->screen();
    // Without a screen the size is invalid and reads "-1*-1", which matches only a placement also
    // saved without a screen.
    return screen ? screen->size() : QSize();
}
}

QString ScreenText(const QSize &screen)
{
    return QString::number(screen.width()) + QLatin1Char('*') + QString::number(screen.height());
}

StoredPlacement PlacementToStore(bool maximised, const QSize &screen, const QRect &frame)
{
    StoredPlacement stored;
    if (maximised) {
        // Only the screen text is stored for a maximised window. "0*0" matches no real screen, so
        // restoring maximises it again.
        stored.screen = QStringLiteral("0*0");
        return stored;
    }
    stored.screen = ScreenText(screen);
    stored.hasFrame = true;
    stored.top = frame.top() * TwipsPerPixel;
    stored.left = frame.left() * TwipsPerPixel;
    stored.width = frame.width() * TwipsPerPixel;
    stored.height = frame.height() * TwipsPerPixel;
    return stored;
}

RestoredPlacement PlacementToRestore(const QString &storedScreen, const QSize &screen, int top, int left, int width,
                                     int height)
{
    RestoredPlacement restored;
    // A stored screen text that differs from the current one, "0*0" included, leaves maximise at
    // its default of true.
    if (storedScreen != ScreenText(screen))
        return restored;
    restored.maximise = false;
    // Negative positions clamp to 0 and sizes to the minimum before the division: left -300 and
    // width 28800 twips give x 0 and width 1920.
    restored.frame = QRect(std::max(left, 0) / TwipsPerPixel, std::max(top, 0) / TwipsPerPixel,
                           std::max(width, MinWidthTwips) / TwipsPerPixel,
                           std::max(height, MinHeightTwips) / TwipsPerPixel);
    return restored;
}

void SaveWindowPlacement(QWidget *window)
{
    SettingsStore &store = SettingsStore::instance();
    const QString section = window->objectName();
    const QRect frame(window->pos(), window->size());
    const StoredPlacement stored = PlacementToStore(window->isMaximized(), screenSizeOf(window), frame);
    store.save(section, Keys::PlacementScreen.keyText(), stored.screen);
    if (!stored.hasFrame)
        return;
    store.saveInt(section, Keys::PlacementTop.keyText(), stored.top);
    store.saveInt(section, Keys::PlacementLeft.keyText(), stored.left);
    store.saveInt(section, Keys::PlacementWidth.keyText(), stored.width);
    store.saveInt(section, Keys::PlacementHeight.keyText(), stored.height);
}

void RestoreWindowPlacement(QWidget *window)
{
    const SettingsStore &store = SettingsStore::instance();
    const QString section = window->objectName();
    const auto read = [&](const SettingKey &key) {
        return store.getInt(section, key.keyText(), key.defaultText().toInt());
    };
    const RestoredPlacement restored = PlacementToRestore(
        store.get(section, Keys::PlacementScreen.keyText(), Keys::PlacementScreen.defaultText()), screenSizeOf(window),
        read(Keys::PlacementTop), read(Keys::PlacementLeft), read(Keys::PlacementWidth), read(Keys::PlacementHeight));
    if (restored.maximise) {
        MaximiseWithScreenGeometry(window);
        return;
    }
    // The maximised state is cleared first, so the move and resize set the geometry the window
    // actually shows.
    window->setWindowState(Qt::WindowNoState);
    window->move(restored.frame.topLeft());
    window->resize(restored.frame.size());
}
