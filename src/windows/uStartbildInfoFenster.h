#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QWidget;
class TStartbild;

// Resource type and names of the splash and about pictures.
inline const QString PictureResourceType = QStringLiteral("JPEGBILD");
inline const QString SplashPictureName = QStringLiteral("STARTBILD");
inline const QString AboutPictureName = QStringLiteral("INFOBILD");

// The splash stays at least this long from its appearance.
inline constexpr std::uint32_t SplashMinimumMs = 2000;

// The clock of the splash wait: a millisecond tick counter and a way to let time pass while
// the event loop runs. Tests put in a clock whose time moves only when they say so.
class TSplashClock
{
public:
    virtual ~TSplashClock();
    // Milliseconds from an arbitrary start; wraps around at 2^32.
    virtual std::uint32_t TickCount() = 0;
    // Runs the event loop for about ms milliseconds, or less when the splash goes away.
    virtual void ProcessEventsFor(std::uint32_t ms, QWidget *splash) = 0;
};

// The real clock (monotonic time, a timer in a local event loop); the one in force until
// SetSplashClock replaces it.
std::unique_ptr<TSplashClock> MakeSystemSplashClock();
// Installs a clock; null restores the real one. Returns the previous clock.
std::unique_ptr<TSplashClock> SetSplashClock(std::unique_ptr<TSplashClock> clock);

// Shows the splash window and remembers when it appeared.
void ShowSplash();
// Shows the main window at once and keeps the splash up until SplashMinimumMs have passed
// since it appeared, processing events meanwhile; then destroys it. Copes with a splash that
// was closed already.
void HideSplash(QWidget *mainWindow);
// Takes the splash down at once, before its time: a window that needs the user (a message,
// a file dialog) must not open under a splash that stays on top. Does nothing without one.
void CloseSplash();
// The splash window while it exists, else null.
TStartbild *SplashWindow();

// Shows the about box modally and destroys it when it closes.
void ShowAboutBox();

// Milliseconds elapsed from start to now on a 32-bit tick counter that may have wrapped.
constexpr std::uint32_t TicksElapsed(std::uint32_t start, std::uint32_t now)
{
    return now - start;
}
