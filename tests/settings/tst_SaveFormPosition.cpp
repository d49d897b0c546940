#include "settings/uHMRegistry.h"
#include "settings/uSaveFormPosition.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using FormPlacement::TBounds;

struct ClampRow
{
    const char *name;
    TBounds stored;
    QSize screen;
    TBounds expected;
};

void PrintTo(const ClampRow &row, std::ostream *os)
{
    *os << row.name;
}

class ClampToScreen : public ::testing::TestWithParam<ClampRow>
{
};

TEST_P(ClampToScreen, KeepsTheWindowOnTheScreen)
{
    const ClampRow &row = GetParam();
    EXPECT_EQ(FormPlacement::ClampToScreen(row.stored, row.screen), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClampToScreen,
    ::testing::Values(
        ClampRow{"FitsUnchanged", {100, 50, 925, 725}, {1920, 1080}, {100, 50, 925, 725}},
        ClampRow{"RightEdgePastScreen", {1500, 10, 800, 600}, {1920, 1080}, {1120, 10, 800, 600}},
        ClampRow{
            "RightEdgeExactlyAtScreen", {1120, 10, 800, 600}, {1920, 1080}, {1120, 10, 800, 600}},
        ClampRow{"TooLargeBecomesScreen", {300, 200, 3000, 2000}, {1280, 1024}, {0, 0, 1280, 1024}},
        ClampRow{"NegativeTop", {10, -40, 800, 600}, {1920, 1080}, {10, 0, 800, 600}},
        ClampRow{"NegativeLeft", {-300, 10, 800, 600}, {1920, 1080}, {0, 10, 800, 600}},
        ClampRow{"BottomPastScreen", {10, 900, 800, 600}, {1920, 1080}, {10, 480, 800, 600}},
        ClampRow{"HugeStoredLeftDoesNotOverflow",
                 {2147483000, 0, 800, 600},
                 {1920, 1080},
                 {1120, 0, 800, 600}}),
    [](const auto &info) { return std::string(info.param.name); });

struct FirstStartRow
{
    const char *name;
    QRect workArea;
    TBounds expected;
};

void PrintTo(const FirstStartRow &row, std::ostream *os)
{
    *os << row.name;
}

class FirstStartBounds : public ::testing::TestWithParam<FirstStartRow>
{
};

TEST_P(FirstStartBounds, CentresTheDefaultSizeInTheWorkArea)
{
    EXPECT_EQ(FormPlacement::FirstStartBounds(GetParam().workArea), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FirstStartBounds,
    ::testing::Values(FirstStartRow{"FullHd", {0, 0, 1920, 1040}, {562, 230, 795, 579}},
                      FirstStartRow{"OffsetWorkArea", {100, 30, 1000, 700}, {202, 90, 795, 579}},
                      // (700 - 795) / 2 truncates toward zero: -47, not -48.
                      FirstStartRow{
                          "WorkAreaSmallerThanWindow", {0, 0, 700, 500}, {-47, -39, 795, 579}}),
    [](const auto &info) { return std::string(info.param.name); });

// A window (Left, Top of its frame; Width, Height inside it) brought, frame included, into the
// work area; frames as a window manager draws them (a title bar of 22 pixels).
struct InsideRow
{
    const char *name;
    TBounds bounds;
    QMargins frame;
    QRect workArea;
    TBounds expected;
};

void PrintTo(const InsideRow &row, std::ostream *os)
{
    *os << row.name;
}

class InsideWorkArea : public ::testing::TestWithParam<InsideRow>
{
};

TEST_P(InsideWorkArea, FrameAndWindowLieInside)
{
    const InsideRow &row = GetParam();
    const TBounds b = FormPlacement::InsideWorkArea(row.bounds, row.frame, row.workArea);
    EXPECT_EQ(b, row.expected);
    const QRect outer(b.Left, b.Top, b.Width + row.frame.left() + row.frame.right(),
                      b.Height + row.frame.top() + row.frame.bottom());
    EXPECT_TRUE(row.workArea.contains(outer));
}

const QMargins TitleBar(1, 22, 1, 1);

INSTANTIATE_TEST_SUITE_P(
    Rows, InsideWorkArea,
    ::testing::Values(
        InsideRow{"FitsUnchanged",
                  {100, 50, 925, 725},
                  TitleBar,
                  {0, 0, 1920, 1040},
                  {100, 50, 925, 725}},
        // The first start centres 795 x 579 and the minimum height makes it 725: on a screen
        // 900 high the frame would end at 908.
        InsideRow{"TallerThanCentred",
                  {285, 160, 795, 725},
                  TitleBar,
                  {0, 0, 1366, 900},
                  {285, 152, 795, 725}},
        // A 1366 x 768 laptop with a panel of 32 pixels at the bottom: the window gives way.
        InsideRow{"LaptopWithPanelBelow",
                  {285, 78, 795, 725},
                  TitleBar,
                  {0, 0, 1366, 736},
                  {285, 0, 795, 713}},
        InsideRow{"LaptopWithPanelAbove",
                  {285, 110, 795, 725},
                  TitleBar,
                  {0, 32, 1366, 736},
                  {285, 32, 795, 713}},
        InsideRow{
            "NoFrameYet", {2, 110, 795, 725}, QMargins(), {0, 0, 800, 800}, {2, 75, 795, 725}},
        InsideRow{"LeftOfTheWorkArea",
                  {-47, 20, 795, 579},
                  TitleBar,
                  {0, 0, 1366, 736},
                  {0, 20, 795, 579}},
        InsideRow{"WiderThanTheWorkArea",
                  {-47, -39, 795, 579},
                  TitleBar,
                  {0, 0, 700, 500},
                  {0, 0, 698, 477}}),
    [](const auto &info) { return std::string(info.param.name); });

// Where the work area is smaller than the window's minimum size, the minimum gives way.
TEST(KeepInsideWorkArea, MinimumGivesWayToASmallScreen)
{
    QWidget form;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    form.setMinimumSize(200, work.height() + 100);
    form.move(work.left() + 10, work.top() + 40);
    KeepInsideWorkArea(&form);
    EXPECT_EQ(form.height(), work.height());
    EXPECT_EQ(form.minimumHeight(), work.height());
    EXPECT_EQ(form.minimumWidth(), 200);
    EXPECT_TRUE(work.contains(form.frameGeometry()));
}

// Placement through a real (offscreen) window and the settings store of the run.
class FormPosition : public ::testing::Test
{
protected:
    void SetUp() override { Settings().Store().remove(FSection); }
    void TearDown() override { Settings().Store().remove(FSection); }

    const QString FSection = u"PositionTest"_qs;
};

TEST_F(FormPosition, FirstStartCentresAndMinimumSizeRaisesHeight)
{
    QWidget form;
    form.setMinimumSize(740, 725);
    RestoreFormPosition(&form, FSection);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const TBounds b = FormPlacement::FirstStartBounds(work);
    EXPECT_EQ(form.pos(), QPoint(b.Left, b.Top));
    EXPECT_EQ(form.size(), QSize(795, 725));
}

TEST_F(FormPosition, NormalWindowRoundTrips)
{
    {
        QWidget form;
        form.move(40, 30);
        form.resize(500, 400);
        SaveFormPosition(&form, FSection);
    }
    QWidget form;
    RestoreFormPosition(&form, FSection);
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_EQ(form.size(), QSize(500, 400));
    EXPECT_EQ(Settings().ReadInteger(FSection, u"WindowState"_qs, -1), 0);
}

TEST_F(FormPosition, MaximisedWritesOnlyTheState)
{
    QWidget form;
    form.setWindowState(Qt::WindowMaximized);
    SaveFormPosition(&form, FSection);
    EXPECT_EQ(Settings().ReadInteger(FSection, u"WindowState"_qs, -1), 2);
    EXPECT_FALSE(Settings().ValueExists(FSection, u"Left"_qs));

    // Without a stored Left the next start is a first start and does not maximise.
    QWidget next;
    RestoreFormPosition(&next, FSection);
    EXPECT_FALSE(next.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(next.size(), QSize(795, 579));
}

TEST_F(FormPosition, MaximisedWithEarlierBoundsKeepsDesignBounds)
{
    Settings().WriteInteger(FSection, u"Left"_qs, 10);
    Settings().WriteInteger(FSection, u"Top"_qs, 10);
    Settings().WriteInteger(FSection, u"Width"_qs, 300);
    Settings().WriteInteger(FSection, u"Height"_qs, 200);
    Settings().WriteInteger(FSection, u"WindowState"_qs, 2);
    QWidget form;
    form.resize(925, 725);
    RestoreFormPosition(&form, FSection);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.size(), QSize(925, 725));
}

TEST_F(FormPosition, StoredBoundsAreClampedToTheScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    Settings().WriteInteger(FSection, u"Left"_qs, screen.width() - 100);
    Settings().WriteInteger(FSection, u"Top"_qs, -40);
    Settings().WriteInteger(FSection, u"Width"_qs, 300);
    Settings().WriteInteger(FSection, u"Height"_qs, 200);
    QWidget form;
    RestoreFormPosition(&form, FSection);
    EXPECT_EQ(form.pos(), QPoint(screen.width() - 300, 0));
    EXPECT_EQ(form.size(), QSize(300, 200));
}

} // namespace
