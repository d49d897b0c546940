#pragma once

#include <QString>

// Whether the debug client's viewer is running. Under X11: a top-level window titled
// TDebug::ViewerTitle, found through the X connection the application already holds (the window
// manager's client list, or the root window's children where no window manager keeps one).
// Where windows of other programs cannot be seen (Wayland, offscreen), the viewer holds the lock
// file ViewerLockPath() while it runs.
bool FindViewerWindow();
// The per-user lock file of a running viewer.
QString ViewerLockPath();
