#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// A window's placement is stored in a settings section as "WindowState" (0 normal,
// 1 minimised, 2 maximised) and, unless maximised, "Left", "Top", "Width", "Height" in pixels.
// Where the platform cannot place windows (Wayland: the compositor alone decides where a
// window goes, and a window does not learn its position), the size and the state are kept and
// restored, the position is left to the compositor, and the stored "Left" and "Top" stay as an
// earlier run on X11 wrote them.
void SaveFormPosition(QWidget *form, const QString &section);
void RestoreFormPosition(QWidget *form, const QString &section);

// Whether the windowing platform lets a program place its windows and tells it where they
// are: true on X11 and the offscreen platform, false on Wayland.
bool PlatformPlacesWindows();

// The arithmetic of restoring, free of screens and windows.
namespace FormPlacement {
// "Left" read with this default means nothing was stored.
constexpr int NoStoredLeft = -3599;
constexpr int FirstStartWidth = 795;
constexpr int FirstStartHeight = 579;

struct TBounds
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TBounds &, const TBounds &) = default;
};

// First start: 795 x 579 centred in the work area (divisions truncate toward zero).
TBounds FirstStartBounds(const QRect &workArea);
// Stored bounds brought onto a screen of the given full size: too large becomes the screen's
// size, a far edge at or past the screen's edge moves the window back, then negative left or
// top becomes 0.
TBounds ClampToScreen(TBounds bounds, const QSize &screen);
} // namespace FormPlacement
