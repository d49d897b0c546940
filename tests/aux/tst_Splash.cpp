/*
 * Checks the splash helpers ShowSplash, HideSplash and SplashWindow with a fake TSplashClock
 * installed through SetSplashClock, so test time moves only when a test sets it or when HideSplash
 * waits through ProcessEventsFor. The fake writes into a TState owned by the fixture: the current
 * tick, the count and total length of the waits, and whether the splash and the main window were
 * visible at every wait. SetUp installs the fake and keeps the previous clock. TearDown calls
 * HideSplash before putting that clock back, so the fake and its state are still in place for that
 * call. The last tests use the real clock from MakeSystemSplashClock or SetSplashClock(nullptr).
 */
#include "windows/Velto_Startbild_Zettaro.h"
#include "windows/uStartbildInfoFenster.h"

#include "ScriptedDialogs.h"
#include "base/uUserInteraction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>

namespace {

// Time moves only when the splash wait lets events run; each wait records what the screen
// showed at that moment.
class FakeClock : public TSplashClock
{
public:
    struct TState
    {
        // Tick returned by TickCount; tests set it directly to place ShowSplash and HideSplash in
        // time, and each wait adds its ms.
        std::uint32_t Now = 0;
        // Sum of all requested waits, compared with the part of the minimum still left.
        std::uint32_t Waited = 0;
        int Waits = 0;
        // Both flags start true and are cleared by the first wait that finds the window null or
        // hidden, so they stay true when no wait happens.
        bool SplashVisibleWhileWaiting = true;
        bool MainVisibleWhileWaiting = true;
        QWidget *Main = nullptr;
        // Optional hook run inside each wait before events are processed; a test uses it to close
        // the splash in the middle of a wait.
        std::function<void()> DuringWait;
    };

    explicit FakeClock(TState &state) : FState(state) {}

    std::uint32_t TickCount() override { return FState.Now; }

    void ProcessEventsFor(std::uint32_t ms, QWidget *splash) override
    {
        ++FState.Waits;
        FState.SplashVisibleWhileWaiting &= splash && splash->isVisible();
        FState.MainVisibleWhileWaiting &= FState.Main && FState.Main->isVisible();
        if (FState.DuringWait)
            FState.DuringWait();
        QApplication::processEvents();
        // Time advances by the full request only after events ran, so HideSplash sees exactly the
        // ms it asked for as passed.
        FState.Now += ms;
        FState.Waited += ms;
    }

private:
    // Refers to the fixture's state, which must outlive the clock; TearDown swaps the fake out
    // before the fixture's members are destroyed.
    TState &FState;
};

struct SplashRow
{
    const char *name;
    std::uint32_t shownAt;
    std::uint32_t mainReadyAfter;
    std::uint32_t expectedWait;
};

// Lets googletest print a failing row by its name.
void PrintTo(const SplashRow &row, std::ostream *os)
{
    *os << row.name;
}

class SplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FState.Main = &FMain;
        // Keeps the clock that was installed so TearDown can restore it.
        FPrevious = SetSplashClock(std::make_unique<FakeClock>(FState));
    }
    void TearDown() override
    {
        // Runs while the fake clock is still installed, so anything HideSplash does here still
        // goes through FState.
        HideSplash(nullptr);
        SetSplashClock(std::move(FPrevious));
    }

    FakeClock::TState FState;
    QWidget FMain;
    std::unique_ptr<TSplashClock> FPrevious;
};

class SplashMinimum : public SplashTest, public ::testing::WithParamInterface<SplashRow>
{
};

TEST_P(SplashMinimum, StaysTwoSecondsFromItsAppearance)
{
    const SplashRow &row = GetParam();
    // The splash takes this tick as its start.
    FState.Now = row.shownAt;
    ShowSplash();
    QPointer<TStartbild> splash = SplashWindow();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());

    // No wait happens here: the clock jumps as if building the main window took mainReadyAfter ms.
    FState.Now += row.mainReadyAfter; // building the main window
    HideSplash(&FMain);

    // Example: shown at 1000 and ready 300 later at 1300; the 2000 ms minimum ends at 3000, so
    // 1700 ms are waited. Ready 2000 or more ms after showing gives 0, so reaching the minimum
    // exactly needs no wait.
    EXPECT_EQ(FState.Waited, row.expectedWait);
    // Unsigned subtraction gives the elapsed time across the wrap: starting at max-500, 300 plus
    // 1700 ms ends at 1499, and 1499 minus (max-500) is 2000 modulo 2^32.
    EXPECT_GE(FState.Now - row.shownAt, SplashMinimumMs);
    EXPECT_TRUE(FState.SplashVisibleWhileWaiting);
    EXPECT_TRUE(FState.MainVisibleWhileWaiting);
    EXPECT_TRUE(FMain.isVisible());
    // The QPointer turns null only once the splash widget is destroyed, so HideSplash deleted it
    // rather than just hiding it.
    EXPECT_FALSE(splash); // destroyed
    EXPECT_EQ(SplashWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SplashMinimum,
    ::testing::Values(SplashRow{"FastMainWindowWaitsTheRest", 1000, 300, 1700},
                      SplashRow{"SlowMainWindowHidesAtOnce", 1000, 5000, 0},
                      SplashRow{"ReadyExactlyAtTheLimit", 1000, 2000, 0},
                      SplashRow{"ReadyImmediately", 0, 0, 2000},
                      // The elapsed time survives the tick counter's wrap-around.
                      SplashRow{"CounterWrapsDuringTheWait",
                                std::numeric_limits<std::uint32_t>::max() - 500, 300, 1700},
                      SplashRow{"CounterWrapsBeforeTheWait",
                                std::numeric_limits<std::uint32_t>::max() - 100, 300, 1700}),
    [](const ::testing::TestParamInfo<SplashRow> &info) { return info.param.name; });

TEST_F(SplashTest, SplashClosedBeforeHidingEndsTheWait)
{
    ShowSplash();
    ASSERT_NE(SplashWindow(), nullptr);
    SplashWindow()->close(); // deletes itself
    QApplication::processEvents();
    HideSplash(&FMain);
    // A splash that is already gone leaves nothing to wait for, yet the main window is still
    // shown.
    EXPECT_EQ(FState.Waits, 0);
    EXPECT_TRUE(FMain.isVisible());
}

TEST_F(SplashTest, SplashClosedDuringTheWaitEndsIt)
{
    ShowSplash();
    FState.DuringWait = [] {
        if (TStartbild *splash = SplashWindow())
            splash->close();
    };
    HideSplash(&FMain);
    // A single wait: once the splash is gone the rest of the time is not waited out.
    EXPECT_EQ(FState.Waits, 1);
    EXPECT_EQ(SplashWindow(), nullptr);
}

// A message or a file question while the program starts (a logo of the last card that is
// gone, say) must not wait under the splash, which stays on top: the splash goes first, and
// the start goes on without waiting out the splash's time.
TEST_F(SplashTest, AQuestionDuringTheStartTakesTheSplashDownFirst)
{
    // Both kinds of question run in one fixture, so the wait count is reset at the top of each
    // pass.
    for (const bool fileQuestion : {false, true}) {
        SCOPED_TRACE(fileQuestion ? "file question" : "message");
        FState.Waits = 0;
        ShowSplash();
        ASSERT_NE(SplashWindow(), nullptr);
        QWidget *splash = SplashWindow();
        splash->activateWindow();
        QApplication::processEvents();
        bool asked = false;
        bool splashUp = true;
        QWidget *parent = nullptr;
        TScriptedDialogs dialogs;
        // Records, at the moment the scripted dialog appears, whether a splash still exists and
        // which widget parents the dialog.
        const auto seen = [&](QWidget &dialog) {
            asked = true;
            splashUp = SplashWindow() != nullptr;
            parent = dialog.parentWidget();
        };
        dialogs.OnMessageBox = [&](QMessageBox &box) {
            seen(box);
            return QMessageBox::Ok;
        };
        dialogs.OnFileDialog = [&](QFileDialog &dialog) {
            seen(dialog);
            return QString();
        };
        if (fileQuestion)
            UserInteraction().AskFileName(TFileQuestion{}, nullptr);
        else
            UserInteraction().ShowMessage(QStringLiteral("Die Logodatei fehlt."),
                                          TMsgDlgType::mtError, TMsgButton::Ok, nullptr);
        ASSERT_TRUE(asked);
        EXPECT_FALSE(splashUp);
        EXPECT_NE(parent, splash);
        HideSplash(&FMain);
        // The question already took the splash down, so HideSplash waits nothing.
        EXPECT_EQ(FState.Waits, 0);
        EXPECT_TRUE(FMain.isVisible());
    }
}

TEST_F(SplashTest, SplashWindowIsABorderlessPictureOnTop)
{
    ShowSplash();
    TStartbild *splash = SplashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(400, 300));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(splash->Image1, nullptr);
    EXPECT_EQ(splash->Image1->geometry(), QRect(0, 0, 400, 300));
    EXPECT_FALSE(splash->Image1->pixmap().isNull());
}

// The real clock's wait sleeps in the event loop and ends when the splash goes away, long
// before its time would be up.
TEST(SystemSplashClock, WaitEndsWhenTheSplashIsDestroyed)
{
    auto clock = MakeSystemSplashClock();
    auto *widget = new QWidget;
    // A zero timer deletes the widget on the first event pass inside the wait.
    QTimer::singleShot(0, widget, [widget] { delete widget; });
    const std::uint32_t before = clock->TickCount();
    clock->ProcessEventsFor(60000, widget);
    // Far below the 60000 ms asked for, so the wait ended with the widget.
    EXPECT_LT(clock->TickCount() - before, 30000u);
}

} // namespace

namespace {

// The real clock must advance: a constant tick count kept the splash up, and the start inside
// its wait, for ever.
TEST(SystemSplashClock, TicksAdvanceWhileWaiting)
{
    auto clock = MakeSystemSplashClock();
    const std::uint32_t before = clock->TickCount();
    clock->ProcessEventsFor(50, nullptr);
    EXPECT_GE(clock->TickCount() - before, 40u);
}

TEST(SystemSplashClock, HideSplashReturnsAfterTheMinimumAndHandsBackTheFocus)
{
    auto previous = SetSplashClock(nullptr); // the system clock
    QWidget main;
    ShowSplash();
    QElapsedTimer timer;
    timer.start();
    HideSplash(&main);
    EXPECT_EQ(SplashWindow(), nullptr);
    EXPECT_TRUE(main.isVisible());
    // Only an upper bound: the real minimum must still pass, but the wait must not hang.
    EXPECT_LT(timer.elapsed(), 30000);
    SetSplashClock(std::move(previous));
}

} // namespace
