#pragma once

#include <QMargins>
#include <QString>

class QWidget;

// A window's placement is stored in a settings section as "WindowState" (0 normal,
// 1 minimised, 2 maximised) and, unless maximised, "Left", "Top", "Width", "Height" in pixels.
// Where the platform cannot place windows (Wayland: the compositor alone decides where a
// window goes, and a window does not learn its position), the size and the state are kept and
// restored, the position is left to the compositor, and the stored "Left" and "Top" stay as an
// earlier run on X11 wrote them.
void SaveFormPosition(QWidget *form, const QString &section);
// Returns true when nothing was stored and the window got the first-start placement.
bool RestoreFormPosition(QWidget *form, const QString &section);
// Brings a window, frame included, wholly into the work area of its screen, moving it and,
// where the work area is smaller than the window, shrinking it below its minimum size (which
// then gives way). The frame is the one the window system reports; before the window is shown
// there is none yet, and only the window itself is brought in.
void KeepInsideWorkArea(QWidget *form);
// How far a window's frame reaches beyond it on each side; none while it has no frame.
QMargins FrameMargins(const QWidget &window);

// Whether the windowing platform lets a program place its windows and tells it where they
// are: true on X11 and the offscreen platform, false on Wayland.
bool PlatformPlacesWindows();
