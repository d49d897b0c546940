/*
 * Stores and restores a window's placement in the given settings section, and keeps a window
 * inside its screen's work area. SaveFormPosition writes a state code (0 normal, 1 minimised, 2
 * maximised or full screen) and, unless that code is 2, the position and size. RestoreFormPosition
 * reads them back; a section with no stored Left gets the first-start bounds instead. On platforms
 * whose names start with wayland, the code here never calls move(), and saving keeps the earlier
 * stored position. KeepInsideWorkArea uses FrameMargins so that a window placed by its frame
 * corner lands inside the available area.
 */
#include "windows/uSaveFormPositionWidget.h"

#include "settings/uHMRegistry.h"
#include "settings/uSaveFormPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Minimised is checked first, so a window both minimised and maximised stores 1. Full screen also
// stores 2, so it is restored as maximised.
int stateCode(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

// Unknown codes, like 0, give the normal state, so an odd stored value leads to the stored bounds
// being applied.
Qt::WindowStates stateFromCode(int code)
{
    switch (code) {
    case 1:
        return Qt::WindowMinimized;
    case 2:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

} // namespace

// Wayland does not let a client place its top-level windows, so position handling is skipped
// there.
bool PlatformPlacesWindows()
{
    // "wayland", "wayland-egl", "wayland-xcomposite-glx" ...
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"),
                                                       Qt::CaseInsensitive);
}

void SaveFormPosition(QWidget *form, const QString &section)
{
    THMRegIniFile &settings = Settings();
    const int state = stateCode(form->windowState());
    settings.WriteInteger(section, QStringLiteral("WindowState"), state);
    // Maximised or full screen: only the state is written, and the earlier bounds stay untouched.
    if (state == 2)
        return;
    // Left/Top are where move() puts the window, Width/Height what resize() takes, so that a
    // restore puts the window back exactly.
    int left = form->x();
    int top = form->y();
    if (!PlatformPlacesWindows()) {
        // The window's position is unknown here (it reads 0, 0). "Left" must still be stored,
        // since it marks that a placement exists at all; an earlier one is kept, else the
        // first start's centred place stands in.
        using namespace FormPlacement;
        const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
        const TBounds centred = FirstStartBounds(screen ? screen->availableGeometry() : QRect());
        // A stored value equal to NoStoredLeft is replaced as well. Writing it back would make
        // RestoreFormPosition treat the window as never placed.
        left = settings.ReadInteger(section, QStringLiteral("Left"), centred.Left);
        if (left == NoStoredLeft)
            left = centred.Left;
        top = settings.ReadInteger(section, QStringLiteral("Top"), centred.Top);
    }
    settings.WriteInteger(section, QStringLiteral("Left"), left);
    settings.WriteInteger(section, QStringLiteral("Top"), top);
    settings.WriteInteger(section, QStringLiteral("Width"), form->width());
    settings.WriteInteger(section, QStringLiteral("Height"), form->height());
}

bool RestoreFormPosition(QWidget *form, const QString &section)
{
    using namespace FormPlacement;
    THMRegIniFile &settings = Settings();
    QScreen *screen = QGuiApplication::primaryScreen();

    // No stored Left means the window was never saved. It gets the first-start bounds on the
    // primary screen and true is returned; no other key is read.
    if (settings.ReadInteger(section, QStringLiteral("Left"), NoStoredLeft) == NoStoredLeft) {
        const QRect workArea = screen ? screen->availableGeometry() : QRect();
        const TBounds b = FirstStartBounds(workArea);
        if (PlatformPlacesWindows())
            form->move(b.Left, b.Top);
        form->resize(b.Width, b.Height);
        return true;
    }

    // The current state is the default when the key is missing. Any state other than normal
    // returns false at once, and the stored bounds are not applied.
    const int state = settings.ReadInteger(section, QStringLiteral("WindowState"),
                                           stateCode(form->windowState()));
    form->setWindowState(stateFromCode(state));
    if (stateFromCode(state) != Qt::WindowNoState)
        return false;

    TBounds b;
    b.Left = settings.ReadInteger(section, QStringLiteral("Left"), form->x());
    b.Top = settings.ReadInteger(section, QStringLiteral("Top"), form->y());
    b.Width = settings.ReadInteger(section, QStringLiteral("Width"), form->width());
    b.Height = settings.ReadInteger(section, QStringLiteral("Height"), form->height());
    // Without a primary screen, the stored bounds are used unclamped.
    if (screen)
        b = ClampToScreen(b, screen->geometry().size());
    if (PlatformPlacesWindows())
        form->move(b.Left, b.Top);
    form->resize(b.Width, b.Height);
    return false;
}

void KeepInsideWorkArea(QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    // Maximised and full-screen windows are left where the system put them; with no screen at all,
    // nothing is done.
    if (!screen || form->isMaximized() || form->isFullScreen())
        return;
    const QRect inner = form->geometry();
    const QRect outer = form->frameGeometry();
    const QMargins frame = FrameMargins(*form);
    using FormPlacement::TBounds;
    // The frame geometry is where move() puts a window.
    const TBounds before{outer.left(), outer.top(), inner.width(), inner.height()};
    const TBounds after = FormPlacement::InsideWorkArea(before, frame, screen->availableGeometry());
    if (after == before)
        return;
    // The minimum size is lowered to the new size first, since resize() is held at the minimum
    // size otherwise.
    form->setMinimumSize(form->minimumSize().boundedTo(QSize(after.Width, after.Height)));
    form->resize(after.Width, after.Height);
    if (PlatformPlacesWindows())
        form->move(after.Left, after.Top);
}

QMargins FrameMargins(const QWidget &window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    // Each margin is the gap between the client edge and the frame edge on that side. right() and
    // bottom() are inclusive on both rectangles, so their differences give the frame thickness.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
