#pragma once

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
