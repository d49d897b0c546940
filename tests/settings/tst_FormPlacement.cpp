/*
 * Table-driven checks of three placement helpers that turn stored or default window bounds into
 * bounds that fit the screen or the work area. Each suite pairs a row type, a PrintTo that shows
 * only the row's name, and a fixture over that row. The instantiation's lambda turns each name
 * into the test's suffix, so a name must stay a valid test-name identifier. ClampToScreen takes a
 * screen size with its origin at zero, FirstStartBounds centres a fixed default size, and
 * InsideWorkArea also counts the frame a window manager draws around the window.
 */
#include "settings/uSaveFormPosition.h"

#include <QMargins>
#include <QRect>
#include <QSize>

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

// gtest prints a failing parameter through this overload, which argument lookup finds in this
// namespace; without it the row would appear as raw bytes.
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

// The rows expect a window that fits to be moved, not shrunk. For example, 1500 + 800 ends past
// 1920, so Left becomes 1920 - 800 = 1120. Only a window larger than the screen takes the screen's
// whole size at 0, 0. The last row checks that Left + Width does not overflow int.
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

// The default size 795 x 579 is centred with integer halves. In the full-HD row, (1920 - 795) / 2
// = 562 and (1040 - 579) / 2 = 230. The offset row adds the work area's origin: 100 + 102 = 202
// and 30 + 60 = 90.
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
    // Left and Top are the frame's corner, but Width and Height exclude the frame. The outer
    // rectangle is therefore rebuilt from both, and it must lie inside the work area.
    const TBounds b = FormPlacement::InsideWorkArea(row.bounds, row.frame, row.workArea);
    EXPECT_EQ(b, row.expected);
    const QRect outer(b.Left, b.Top, b.Width + row.frame.left() + row.frame.right(),
                      b.Height + row.frame.top() + row.frame.bottom());
    EXPECT_TRUE(row.workArea.contains(outer));
}

// One pixel at the sides and bottom plus a 22-pixel title bar add 2 pixels to the width and 23 to
// the height.
const QMargins TitleBar(1, 22, 1, 1);

// A frame 725 + 23 = 748 high that starts at 160 ends at 908 on a 900 screen, so Top moves to 152.
// Where 748 exceeds a work area 736 high, Top goes to the area's top and Height shrinks to 736 -
// 23 = 713. A window too wide for 700 gets 700 - 2 = 698.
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

} // namespace
