#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// The arithmetic of restoring a window's placement, free of screens and windows (the window
// side is in windows/uSaveFormPositionWidget.h).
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
// Bounds (Left, Top of the frame, Width, Height of the window inside it) moved so that window
// and frame lie in the work area, the size first cut to the work area less the frame. Where
// the work area has room, the window keeps its place.
TBounds InsideWorkArea(TBounds bounds, const QMargins &frame, const QRect &workArea);
} // namespace FormPlacement
