#include "settings/uSaveFormPosition.h"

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

} // namespace
