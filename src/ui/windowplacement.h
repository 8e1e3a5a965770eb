#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

inline constexpr int TwipsPerPixel = 15;

// What is stored for a window: "分辨率" and, unless maximised, the frame in
// twips.
struct StoredPlacement
{
    QString screen; // "1920*1080", or "0*0" for a maximised window
    bool hasFrame = false;
    int top = 0, left = 0, width = 0, height = 0; // twips
};

StoredPlacement PlacementToStore(bool maximised, const QSize &screen, const QRect &frame);

// What a window does with the stored placement on the current screen: open
// maximised, or at the given pixel rectangle.
struct RestoredPlacement
{
    bool maximise = true;
    QRect frame; // pixels
};

QString ScreenText(const QSize &screen);
RestoredPlacement PlacementToRestore(const QString &storedScreen, const QSize &screen, int top, int left, int width,
                                     int height);

// Keys in the section named by the window's form name.
void SaveWindowPlacement(QWidget *window);
void RestoreWindowPlacement(QWidget *window);
