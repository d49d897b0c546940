/*
 * Tests TScaler's millimetre-to-device mapping and the free helpers next to it, mostly through
 * table-driven gtest suites in which each row names its case, sets a default scaler up and states
 * the expected whole-pixel result. Together the rows fix the formula piece by piece: millimetres
 * plus origin and card origin, times pixels per millimetre and zoom, minus scroll and device
 * shift, rounded half to even and clamped to the int range. Further suites check that every setter
 * refreshes the derived offsets and factors, and that Reset clears the view and picks a resolution
 * by target. The rest covers RoundHalfEven and RoundHalfAway, RotatePointAround, ClampSingle, and
 * TLogicalFont's point-to-height conversion and change notification.
 */
#include "drawing/uScaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// ---------------------------------------------------------------------------------------------
// Conversions

struct ConversionRow
{
    // Used by PrintTo and as the instantiated test's suffix, so each name must be unique and a
    // valid identifier.
    const char *name;
    // Runs on a freshly built TScaler before convert; anything a row leaves unset keeps the
    // defaults checked below (factors 1, zoom 1, no offsets).
    std::function<void(TScaler &)> setUp;
    std::function<int(const TScaler &)> convert;
    int expected;
};

// Lets gtest report a failing row by its name instead of dumping the bytes of its std::function
// members.
void PrintTo(const ConversionRow &row, std::ostream *os)
{
    *os << row.name;
}

// 600 dpi on both axes with printer offsets of 50 and 40 pixels; Reset(stPrinter) is what turns
// these metrics into pixels per millimetre and device shifts, as the Reset suite shows.
void Printer600(TScaler &s)
{
    s.SetPrinterMetrics(TPrinterMetrics{600.0, 600.0, 50, 40});
    s.Reset(stPrinter);
}

void FactorY(TScaler &s, float f)
{
    // Only the vertical factor is set, because MMToDeviceSize reads that one.
    s.SetPixelsPerMMY(f);
}

class Conversion : public ::testing::TestWithParam<ConversionRow>
{
};

TEST_P(Conversion, GivesDevicePixels)
{
    TScaler scaler;
    GetParam().setUp(scaler);
    EXPECT_EQ(GetParam().convert(scaler), GetParam().expected);
}

const ConversionRow kConversions[] = {
    {"PrinterXCountsFromPaperEdge", Printer600, [](auto &s) { return s.MMToDeviceX(15); }, 304},
    {"PrinterYCountsFromPaperEdge", Printer600, [](auto &s) { return s.MMToDeviceY(10); }, 196},
    {"HalfRoundsDownToEven", [](auto &s) { FactorY(s, 2.0f); },
     [](auto &s) { return s.MMToDeviceSize(1.25f); }, 2},
    {"HalfRoundsUpToEven", [](auto &s) { FactorY(s, 6.0f); },
     [](auto &s) { return s.MMToDeviceSize(1.25f); }, 8},
    {"NegativeHalfRoundsToEven", [](auto &s) { FactorY(s, 2.0f); },
     [](auto &s) { return s.MMToDeviceSize(-1.25f); }, -2},
    {"SizeUsesVerticalFactor",
     [](auto &s) {
         // The two axes get different factors, so 3 mm giving 6 proves the vertical factor was
         // used; the horizontal one would give 30.
         s.SetPixelsPerMMX(10.0f);
         s.SetPixelsPerMMY(2.0f);
     },
     [](auto &s) { return s.MMToDeviceSize(3.0f); }, 6},
    {"XUsesHorizontalFactor",
     [](auto &s) {
         // Same factors as the row above: 3 mm × 10 = 30 shows X takes the horizontal factor.
         s.SetPixelsPerMMX(10.0f);
         s.SetPixelsPerMMY(2.0f);
     },
     [](auto &s) { return s.MMToDeviceX(3.0f); }, 30},
    {"OriginAndCardOriginAddInMillimetres",
     [](auto &s) {
         // (1 + 2.5 + 10) mm × 4 = 54: both origins are added in millimetres before scaling.
         s.SetPixelsPerMMX(4.0f);
         s.SetOriginX(2.5f);
         s.SetCardOriginX(10.0f);
     },
     [](auto &s) { return s.MMToDeviceX(1.0f); }, 54},
    {"ScrollAndShiftSubtractInPixels",
     [](auto &s) {
         // 10 mm × 4 = 40 px, then the scroll of 7 and the shift of 3 come off in pixels: 30.
         s.SetPixelsPerMMY(4.0f);
         s.SetScrollY(7);
         s.SetDeviceShiftY(3);
     },
     [](auto &s) { return s.MMToDeviceY(10.0f); }, 30},
    {"ZoomScalesBothFactors",
     [](auto &s) {
         // 9 mm × 4 × 0.5 = 18: zoom multiplies the per-millimetre factor.
         s.SetPixelsPerMMX(4.0f);
         s.SetZoomFactor(0.5f);
     },
     [](auto &s) { return s.MMToDeviceX(9.0f); }, 18},
    // 0.2f + 0.05f is 0.25000000373 in double but exactly 0.25 in single precision: only the
    // double sum lies past the half and rounds to 3 (the single one would round 2.5 to 2).
    {"SumIsFormedInDouble",
     [](auto &s) {
         s.SetPixelsPerMMX(10.0f);
         s.SetOriginX(0.05f);
     },
     [](auto &s) { return s.MMToDeviceX(0.2f); }, 3},
    {"HugeValueClampsInsteadOfOverflowing", [](auto &s) { FactorY(s, 1e9f); },
     [](auto &s) { return s.MMToDeviceSize(1e9f); }, std::numeric_limits<int>::max()},
};

// The row name becomes the suffix, giving e.g. Scaler/Conversion.HalfRoundsUpToEven.
INSTANTIATE_TEST_SUITE_P(Scaler, Conversion, ::testing::ValuesIn(kConversions),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Scaler, DeviceToMMInvertsTheMapping)
{
    TScaler s;
    s.SetPixelsPerMMX(23.622047f);
    s.SetPixelsPerMMY(11.811024f);
    s.SetOriginX(3.0f);
    s.SetCardOriginY(-2.0f);
    s.SetScrollX(100);
    s.SetDeviceShiftY(40);
    // A round trip can be off by up to half a device pixel because of rounding, so the tolerance
    // is 0.5 px expressed in millimetres.
    EXPECT_NEAR(s.DeviceToMMX(s.MMToDeviceX(42.0f)), 42.0f, 0.5f / 23.6f);
    EXPECT_NEAR(s.DeviceToMMY(s.MMToDeviceY(17.5f)), 17.5f, 0.5f / 11.8f);
    // Sizes divide by the vertical factor alone; no offsets take part.
    EXPECT_FLOAT_EQ(s.DeviceToMMSize(118), 118.0f / 11.811024f);
    // A rectangle must equal its two corners converted one axis at a time.
    EXPECT_EQ(s.MMRectToDevice(0, 0, 85, 55), (TDeviceRect{s.MMToDeviceX(0), s.MMToDeviceY(0),
                                                           s.MMToDeviceX(85), s.MMToDeviceY(55)}));
}

// ---------------------------------------------------------------------------------------------
// Recalc and Reset

TEST(Scaler, StartsAtUnitScaleWithDerivedValues)
{
    // A default scaler maps 1 mm to 1 px with zero offsets.
    TScaler s;
    EXPECT_EQ(s.FactorX(), 1.0f);
    EXPECT_EQ(s.FactorY(), 1.0f);
    EXPECT_EQ(s.ZoomFactor(), 1.0f);
    EXPECT_EQ(s.DeviceOffsetX(), 0);
    EXPECT_EQ(s.MMOffsetY(), 0.0f);
}

TEST(Scaler, EverySetterRecomputesTheDerivedValues)
{
    // The values are chosen so each derived value is a distinct sum or product: device offsets 5 +
    // 7 = 12 and −2 + 3 = 1, millimetre offsets 1.5 + 2 = 3.5 and −1 + 4 = 3, factors 3 × 2 = 6
    // and 5 × 2 = 10.
    TScaler s;
    s.SetScrollX(5);
    s.SetDeviceShiftX(7);
    s.SetScrollY(-2);
    s.SetDeviceShiftY(3);
    s.SetOriginX(1.5f);
    s.SetCardOriginX(2.0f);
    s.SetOriginY(-1.0f);
    s.SetCardOriginY(4.0f);
    s.SetPixelsPerMMX(3.0f);
    s.SetPixelsPerMMY(5.0f);
    s.SetZoomFactor(2.0f);
    EXPECT_EQ(s.DeviceOffsetX(), 12);
    EXPECT_EQ(s.DeviceOffsetY(), 1);
    EXPECT_EQ(s.MMOffsetX(), 3.5f);
    EXPECT_EQ(s.MMOffsetY(), 3.0f);
    EXPECT_EQ(s.FactorX(), 6.0f);
    EXPECT_EQ(s.FactorY(), 10.0f);
}

struct ResetRow
{
    // Expected resolution and device shifts after Reset; only the printer row takes its shifts
    // from the printer metrics.
    const char *name;
    TScaleTarget target;
    float ppmmX, ppmmY;
    int shiftX, shiftY;
};

void PrintTo(const ResetRow &row, std::ostream *os)
{
    *os << row.name;
}

class Reset : public ::testing::TestWithParam<ResetRow>
{
};

TEST_P(Reset, ClearsOffsetsAndZoomAndSetsTheResolution)
{
    const ResetRow &row = GetParam();
    TScaler s;
    // Different horizontal and vertical dpi, so swapped axes would show.
    s.SetPrinterMetrics(TPrinterMetrics{300.0, 600.0, 12, 34});
    s.SetZoomFactor(2.5f);
    s.SetScrollX(9);
    s.SetScrollY(9);
    s.SetOriginX(9);
    s.SetOriginY(9);
    s.SetCardOriginX(9);
    s.SetCardOriginY(9);
    s.SetDeviceShiftX(9);
    s.SetDeviceShiftY(9);
    // These overwrite the resolution, so the expected pixels per millimetre can only come from
    // Reset.
    s.SetPixelsPerMMX(9);
    s.SetPixelsPerMMY(9);
    s.Reset(row.target);
    EXPECT_EQ(s.ZoomFactor(), 1.0f);
    EXPECT_EQ(s.ScrollX(), 0);
    EXPECT_EQ(s.ScrollY(), 0);
    EXPECT_EQ(s.OriginX(), 0.0f);
    EXPECT_EQ(s.OriginY(), 0.0f);
    EXPECT_EQ(s.CardOriginX(), 0.0f);
    EXPECT_EQ(s.CardOriginY(), 0.0f);
    EXPECT_FLOAT_EQ(s.PixelsPerMMX(), row.ppmmX);
    EXPECT_FLOAT_EQ(s.PixelsPerMMY(), row.ppmmY);
    EXPECT_EQ(s.DeviceShiftX(), row.shiftX);
    EXPECT_EQ(s.DeviceShiftY(), row.shiftY);
    // With the scroll cleared, the derived offset is just the shift; with the zoom back at 1,
    // FactorY equals the resolution.
    EXPECT_EQ(s.DeviceOffsetX(), row.shiftX);
    EXPECT_FLOAT_EQ(s.FactorY(), row.ppmmY);
}

// The offscreen test screen has a logical resolution of 96 dpi.
const ResetRow kResets[] = {
    {"Unit", stUnit, 1.0f, 1.0f, 0, 0},
    {"Screen", stScreen, 96.0f / 25.4f, 96.0f / 25.4f, 0, 0},
    {"Printer", stPrinter, 300.0f / 25.4f, 600.0f / 25.4f, 12, 34},
};

INSTANTIATE_TEST_SUITE_P(Scaler, Reset, ::testing::ValuesIn(kResets),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Scaler, ResetWithAnUnknownTargetOnlyClears)
{
    TScaler s;
    s.SetPixelsPerMMX(7.0f);
    s.SetOriginX(3.0f);
    // An unknown target still clears the origins but leaves the resolution as it was.
    s.Reset(TScaleTarget(9));
    EXPECT_EQ(s.PixelsPerMMX(), 7.0f);
    EXPECT_EQ(s.OriginX(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Rounding and points

struct RoundRow
{
    const char *name;
    double value;
    int halfEven;
    int halfAway;
};

void PrintTo(const RoundRow &row, std::ostream *os)
{
    *os << row.name;
}

class Rounding : public ::testing::TestWithParam<RoundRow>
{
};

TEST_P(Rounding, RoundsAsTheFontModelAndTheDeviceExpect)
{
    // The two functions differ only at exact halves. Values beyond the int range saturate at its
    // limits, and NaN gives 0 for both.
    EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().halfEven);
    EXPECT_EQ(RoundHalfAway(GetParam().value), GetParam().halfAway);
}

const RoundRow kRoundings[] = {
    {"HalfBelowEven", 2.5, 2, 3},
    {"HalfAboveOdd", 3.5, 4, 4},
    {"NegativeHalf", -2.5, -2, -3},
    {"NegativeOddHalf", -0.5, 0, -1},
    {"JustBelowHalf", 2.4999999, 2, 2},
    {"Plain", 354.33, 354, 354},
    {"TooLarge", 1e300, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
    {"TooSmall", -1e300, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
    {"NotANumber", std::nan(""), 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Scaler, Rounding, ::testing::ValuesIn(kRoundings),
                         [](const auto &info) { return std::string(info.param.name); });

struct RotateRow
{
    const char *name;
    TFloatPoint p;
    TFloatPoint centre;
    float angle;
    TFloatPoint expected;
};

void PrintTo(const RotateRow &row, std::ostream *os)
{
    *os << row.name;
}

class Rotate : public ::testing::TestWithParam<RotateRow>
{
};

TEST_P(Rotate, TurnsClockwiseOnThePage)
{
    const RotateRow &row = GetParam();
    // Angles are in degrees. With y growing downwards, +90 takes (1, 0) to (0, 1), a clockwise
    // turn on the page, and turns past ±360 fold back, so 450 acts like 90.
    const TFloatPoint r = RotatePointAround(row.p, row.centre, row.angle);
    EXPECT_NEAR(r.X, row.expected.X, 1e-5);
    EXPECT_NEAR(r.Y, row.expected.Y, 1e-5);
}

const RotateRow kRotations[] = {
    {"QuarterTurn", {1, 0}, {0, 0}, 90, {0, 1}},
    {"MoreThanOneTurnFoldsBack", {1, 0}, {0, 0}, 450, {0, 1}},
    {"LessThanMinusOneTurnFoldsBack", {1, 0}, {0, 0}, -450, {0, -1}},
    {"HalfTurn", {2, 3}, {0, 0}, 180, {-2, -3}},
    {"AboutACentre", {12, 5}, {10, 5}, 90, {10, 7}},
    {"BackwardsAboutACentre", {12, 5}, {10, 5}, -90, {10, 3}},
};

INSTANTIATE_TEST_SUITE_P(Scaler, Rotate, ::testing::ValuesIn(kRotations),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Scaler, ClampSingleKeepsValuesInRange)
{
    // Values outside the bounds snap to the nearer bound; values inside pass through unchanged.
    EXPECT_EQ(ClampSingle(-25.0f, -20.0f, 20.0f), -20.0f);
    EXPECT_EQ(ClampSingle(20.5f, -20.0f, 20.0f), 20.0f);
    EXPECT_EQ(ClampSingle(0.5f, -20.0f, 20.0f), 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Logical font

struct FontSizeRow
{
    const char *name;
    int resolution;
    int points;
    int height;
};

void PrintTo(const FontSizeRow &row, std::ostream *os)
{
    *os << row.name;
}

class LogicalFontSize : public ::testing::TestWithParam<FontSizeRow>
{
};

TEST_P(LogicalFontSize, HeightAndSizeConvertBothWays)
{
    const FontSizeRow &row = GetParam();
    TLogicalFont font(row.resolution);
    // The size is set and the height read back; Size must then return the same points. The rows
    // agree with height = −(points × dpi / 72) rounded, e.g. 7 × 96 / 72 = 9.33 → −9 and 7 × 120 /
    // 72 = 11.67 → −12.
    font.SetSize(row.points);
    EXPECT_EQ(font.Height(), row.height);
    EXPECT_EQ(font.Size(), row.points);
}

const FontSizeRow kFontSizes[] = {
    {"Seven", 96, 7, -9},      {"Twelve", 96, 12, -16},
    {"Fourteen", 96, 14, -19}, {"HalfPixelRoundsAway", 96, 3, -4},
    {"At120Dpi", 120, 7, -12}, {"OnePoint", 96, 1, -1},
};

INSTANTIATE_TEST_SUITE_P(Scaler, LogicalFontSize, ::testing::ValuesIn(kFontSizes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LogicalFont, ReportsOnlyRealChanges)
{
    TLogicalFont font(96);
    int changes = 0;
    // Only calls that change something fire OnChange. Repeats are silent, and so is SetHeight(−9),
    // because SetSize(7) at 96 dpi already gave that height. The five changes are the first name,
    // size, bold, colour and escapement.
    font.OnChange = [&] { ++changes; };
    font.SetName(QStringLiteral("Arial"));
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(7);
    font.SetHeight(-9);
    font.SetBold(true);
    font.SetBold(true);
    font.SetColor(Qt::red);
    font.SetColor(Qt::red);
    font.SetEscapement(900);
    EXPECT_EQ(changes, 5);
}

} // namespace
