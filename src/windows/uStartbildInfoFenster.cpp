#include "windows/uStartbildInfoFenster.h"

#include "windows/Velto_Infofenster_Zettaro.h"
#include "windows/Velto_Startbild_Zettaro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

class TSystemSplashClock : public TSplashClock
{
public:
    // Milliseconds since this clock was made, wrapping like a 32-bit tick counter.
    std::uint32_t TickCount() override { return std::uint32_t(FTimer.elapsed()); }

    void ProcessEventsFor(std::uint32_t ms, QWidget *splash) override
    {
        // A local loop sleeps in the event dispatcher until the timer or an event wakes it:
        // the main window stays responsive and the processor idle.
        QEventLoop loop;
        // A coarse timer may fire a little early; a precise one ends the wait in one go.
        QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        if (splash)
            QObject::connect(splash, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QElapsedTimer FTimer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
};

std::unique_ptr<TSplashClock> &Clock()
{
    static std::unique_ptr<TSplashClock> clock = MakeSystemSplashClock();
    return clock;
}

QPointer<TStartbild> &Splash()
{
    static QPointer<TStartbild> splash;
    return splash;
}

std::uint32_t SplashShownAt = 0;

} // namespace

TSplashClock::~TSplashClock() = default;

std::unique_ptr<TSplashClock> MakeSystemSplashClock()
{
    return std::make_unique<TSystemSplashClock>();
}

std::unique_ptr<TSplashClock> SetSplashClock(std::unique_ptr<TSplashClock> clock)
{
    std::unique_ptr<TSplashClock> previous = std::move(Clock());
    Clock() = clock ? std::move(clock) : MakeSystemSplashClock();
    return previous;
}

TStartbild *SplashWindow()
{
    return Splash().data();
}

void ShowSplash()
{
    SplashShownAt = Clock()->TickCount();
    // A second call replaces the first splash rather than leaving it on screen for ever.
    delete Splash().data();
    auto *splash = new TStartbild;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    Splash() = splash;
    splash->show();
    splash->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CloseSplash()
{
    if (TStartbild *splash = Splash().data()) {
        splash->hide();
        delete splash;
    }
    Splash() = nullptr;
}

void HideSplash(QWidget *mainWindow)
{
    if (mainWindow) {
        mainWindow->show();
        mainWindow->repaint();
    }
    // Stay-on-top is only a hint to the window manager; without one (or with one that maps the
    // newer window above) the main window would cover the splash for its whole minimum time.
    QApplication::processEvents();
    if (TStartbild *splash = Splash().data()) {
        splash->raise();
        splash->update();
    }
    QApplication::processEvents();
    // The elapsed time is taken as a difference, so a tick counter that wraps during the wait
    // does not end it early.
    for (;;) {
        if (!Splash())
            break;
        const std::uint32_t elapsed = TicksElapsed(SplashShownAt, Clock()->TickCount());
        if (elapsed >= SplashMinimumMs)
            break;
        Clock()->ProcessEventsFor(SplashMinimumMs - elapsed, Splash().data());
    }
    CloseSplash();
    // The focus goes back to the main window, as after any closed window; this is also the
    // activation that brings up the assistant where no window manager activates windows.
    if (mainWindow) {
        mainWindow->raise();
        mainWindow->activateWindow();
    }
}

void ShowAboutBox()
{
    TDlgInfo dialog;
    dialog.exec();
}
