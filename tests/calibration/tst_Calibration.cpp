// From readings to corrections, and the pass geometry the corrections are printed with. The
// readings here are what a faultless reader of a printer with a known error would read; the
// corrections must then put the print back on the sheet's nominal places.

#include "drawing/uCalibrationView.h"
#include "drawing/uPrintGeometry.h"
#include "drawing/uScaler.h"
#include "model/uBogenlayout.h"
#include "printing/uCalibration.h"
#include "printing/uPrintPosition.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

// paper = Scale * page + Shift, per axis.
struct Printer
{
    float ShiftX, ShiftY, ScaleX, ScaleY;
    TFloatPoint Print(TFloatPoint page) const
    {
        return FloatPoint(ScaleX * page.X + ShiftX, ScaleY * page.Y + ShiftY);
    }
};

TPrintPosition Position(float fx, float fy, float sx = 1.0f, float sy = 1.0f)
{
    TPrintPosition p;
    p.FrontX = fx;
    p.FrontY = fy;
    p.ScaleX = sx;
    p.ScaleY = sy;
    return p;
}

// The printer whose readings at the two opposite corners of a sheet printed with start are
// the given ones: per axis, a reading r at a scale whose zero z is printed at page position q
// means paper(q) = Scale * q + Shift = z - r.
Printer PrinterFor(const TPrintPosition &start, const TBogenlayout &sheet, TFrontReadings r)
{
    const auto zero = [&](TSheetCorner corner, TReadAxis axis) {
        for (const TCalibrationScale &s : Calibration::ReadingScales(sheet))
            if (s.Corner == corner && s.Axis == axis)
                return s.Zero;
        return FloatPoint(0, 0);
    };
    const auto axisFit = [&](TReadAxis axis, float r1, float r2, float &scale, float &shift) {
        const TFloatPoint z1 = zero(TSheetCorner::TopLeft, axis);
        const TFloatPoint z2 = zero(TSheetCorner::BottomRight, axis);
        const TFloatPoint q1 = PagePosition(start.FrontPass(), sheet, z1);
        const TFloatPoint q2 = PagePosition(start.FrontPass(), sheet, z2);
        const bool x = axis == TReadAxis::X;
        const double a1 = x ? z1.X : z1.Y, a2 = x ? z2.X : z2.Y;
        const double b1 = x ? q1.X : q1.Y, b2 = x ? q2.X : q2.Y;
        const double s = ((a2 - r2) - (a1 - r1)) / (b2 - b1);
        scale = float(s);
        shift = float((a1 - r1) - s * b1);
    };
    Printer printer{};
    axisFit(TReadAxis::X, r.X, *r.OppositeX, printer.ScaleX, printer.ShiftX);
    axisFit(TReadAxis::Y, r.Y, *r.OppositeY, printer.ScaleY, printer.ShiftY);
    return printer;
}

struct FrontRow
{
    const char *Name;
    TPrintPosition Start;
    TFrontReadings Readings;
};

void PrintTo(const FrontRow &row, std::ostream *os)
{
    *os << row.Name;
}

class FrontCalibration : public ::testing::TestWithParam<FrontRow>
{
};

// Readings at two opposite corners: with the offered scale correction every place of the sheet
// lands where it belongs; without it the two corners are off by the same amount either way.
TEST_P(FrontCalibration, TwoCornersPutTheSheetInPlace)
{
    const FrontRow &row = GetParam();
    const TBogenlayout sheet;
    const Printer printer = PrinterFor(row.Start, sheet, row.Readings);
    const TFrontCalibration result = Calibration::CalibrateFront(row.Start, sheet, row.Readings);
    ASSERT_EQ(result.Status, TCalibrationStatus::Ok);
    ASSERT_TRUE(result.ScaleErrorX && result.ScaleErrorY);
    EXPECT_NEAR(*result.ScaleErrorX, printer.ScaleX - 1.0f, 1e-5f);
    EXPECT_NEAR(*result.ScaleErrorY, printer.ScaleY - 1.0f, 1e-5f);
    ASSERT_TRUE(result.ScaledPosition);
    for (const TFloatPoint p : {FloatPoint(15, 10), FloatPoint(195, 285), FloatPoint(105, 148.5f),
                                FloatPoint(195, 10), FloatPoint(15, 285)}) {
        const TFloatPoint printed =
            printer.Print(PagePosition(result.ScaledPosition->FrontPass(), sheet, p));
        EXPECT_NEAR(printed.X, p.X, 2e-3f);
        EXPECT_NEAR(printed.Y, p.Y, 2e-3f);
    }
    // Without the correction: equal and opposite errors at the scales of the two corners.
    const auto error = [&](TFloatPoint p) {
        const TFloatPoint printed =
            printer.Print(PagePosition(result.Position.FrontPass(), sheet, p));
        return FloatPoint(printed.X - p.X, printed.Y - p.Y);
    };
    EXPECT_NEAR(error(FloatPoint(15, 16)).X, -error(FloatPoint(195, 279)).X, 2e-3f);
    EXPECT_NEAR(error(FloatPoint(21, 10)).Y, -error(FloatPoint(189, 285)).Y, 2e-3f);
    EXPECT_EQ(result.Position.ScaleX, row.Start.ScaleX);
    EXPECT_EQ(result.Position.ScaleY, row.Start.ScaleY);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FrontCalibration,
    ::testing::Values(FrontRow{"right_down_and_large",
                               Position(0, 0),
                               {TSheetCorner::TopLeft, -1.0f, -0.5f, -1.75f, -1.25f}},
                      FrontRow{"left_up_and_small",
                               Position(0, 0),
                               {TSheetCorner::TopLeft, 2.0f, 1.25f, 2.5f, 2.0f}},
                      FrontRow{"mixed_signs",
                               Position(0, 0),
                               {TSheetCorner::TopLeft, -1.5f, 0.75f, -0.5f, -0.25f}},
                      FrontRow{"from_a_stored_position",
                               Position(2.0f, -1.0f, 1.002f, 0.998f),
                               {TSheetCorner::TopLeft, 1.0f, -2.0f, 0.25f, -1.25f}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(FrontCalibrationOneCorner, TheReadingsAreAddedToTheOffsets)
{
    const TBogenlayout sheet;
    TPrintPosition start = Position(1.0f, -2.0f);
    start.BackX = 0.5f;
    const TFrontCalibration result =
        Calibration::CalibrateFront(start, sheet, {TSheetCorner::TopLeft, 1.5f, -0.75f, {}, {}});
    ASSERT_EQ(result.Status, TCalibrationStatus::Ok);
    EXPECT_EQ(result.Position.FrontX, 2.5f);
    EXPECT_EQ(result.Position.FrontY, -2.75f);
    // The back keeps what was set for it and otherwise follows the front.
    EXPECT_EQ(result.Position.BackX, 0.5f);
    EXPECT_FALSE(result.Position.BackY);
    EXPECT_FALSE(result.ScaleErrorX);
    EXPECT_FALSE(result.ScaledPosition);
}

// A correction is offered only for an error the readings can show: the two corners must differ
// by more than a reading's resolution (a quarter millimetre where both lie on the ticks, the
// fine scale's twentieth otherwise) and by more than 0.1 %. The X scales' zeros lie 180 mm
// apart, the Y scales' 275 mm.
TEST(FrontCalibrationScaleThreshold, OnlyAnErrorTheReadingsCanShowIsOffered)
{
    const struct
    {
        const char *Name;
        float X, OppositeX, Y, OppositeY;
        TScaleVerdict VerdictX, VerdictY;
    } rows[] = {
        // One tick apart: 0.14 % across, but no more than two readings to the tick can tell.
        {"one_tick", 0.0f, -0.25f, 0.0f, -0.25f, TScaleVerdict::WithinReading,
         TScaleVerdict::WithinReading},
        {"two_ticks", 0.0f, -0.5f, 0.0f, 0.5f, TScaleVerdict::Offered, TScaleVerdict::Offered},
        // Read on the fine scale: 0.2 mm is 0.11 % across and 0.07 % down.
        {"fine_beyond_a_tenth_of_a_percent", 0.05f, -0.15f, 0.05f, -0.15f,
         TScaleVerdict::Offered, TScaleVerdict::Small},
        {"one_fine_step", 1.0f, 1.05f, -0.3f, -0.35f, TScaleVerdict::WithinReading,
         TScaleVerdict::WithinReading},
        {"equal", 1.0f, 1.0f, 0.4f, 0.4f, TScaleVerdict::WithinReading,
         TScaleVerdict::WithinReading},
        // 5 mm over 180: 2.8 %, a driver that fits the page.
        {"beyond_the_limits", -2.5f, 2.5f, 0.0f, 1.0f, TScaleVerdict::BeyondLimits,
         TScaleVerdict::Offered},
    };
    const TBogenlayout sheet;
    for (const auto &row : rows) {
        const TFrontCalibration result = Calibration::CalibrateFront(
            Position(0, 0), sheet, {TSheetCorner::TopLeft, row.X, row.Y, row.OppositeX,
                                    row.OppositeY});
        ASSERT_EQ(result.Status, TCalibrationStatus::Ok) << row.Name;
        EXPECT_EQ(result.VerdictX, row.VerdictX) << row.Name;
        EXPECT_EQ(result.VerdictY, row.VerdictY) << row.Name;
        // The error is reported whatever becomes of it.
        ASSERT_TRUE(result.ScaleErrorX && result.ScaleErrorY) << row.Name;
        EXPECT_NEAR(*result.ScaleErrorY, (row.Y - row.OppositeY) / 275.0f, 2e-5f) << row.Name;
        const bool offered =
            row.VerdictX == TScaleVerdict::Offered || row.VerdictY == TScaleVerdict::Offered;
        ASSERT_EQ(result.ScaledPosition.has_value(), offered) << row.Name;
        if (offered) {
            EXPECT_EQ(result.ScaledPosition->ScaleX != 1.0f,
                      row.VerdictX == TScaleVerdict::Offered)
                << row.Name;
            EXPECT_EQ(result.ScaledPosition->ScaleY != 1.0f,
                      row.VerdictY == TScaleVerdict::Offered)
                << row.Name;
        }
    }
    // One corner read: nothing measured.
    const TFrontCalibration one = Calibration::CalibrateFront(
        Position(0, 0), sheet, {TSheetCorner::TopLeft, 1.0f, 1.0f, {}, {}});
    EXPECT_EQ(one.VerdictX, TScaleVerdict::NotMeasured);
    EXPECT_FALSE(one.ScaleErrorX);
}

struct OutsideRow
{
    const char *Name;
    TFrontReadings Readings;
};

void PrintTo(const OutsideRow &row, std::ostream *os)
{
    *os << row.Name;
}

class FrontReadingsOutside : public ::testing::TestWithParam<OutsideRow>
{
};

TEST_P(FrontReadingsOutside, AskForTheButtonsAndChangeNothing)
{
    const TPrintPosition start = Position(1, 1);
    const TFrontCalibration result =
        Calibration::CalibrateFront(start, TBogenlayout(), GetParam().Readings);
    EXPECT_EQ(result.Status, TCalibrationStatus::OutsideScales);
    EXPECT_EQ(result.Position, start);
    EXPECT_FALSE(result.ScaledPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FrontReadingsOutside,
    ::testing::Values(OutsideRow{"x_beyond_plus", {TSheetCorner::TopLeft, 5.25f, 0, {}, {}}},
                      OutsideRow{"y_beyond_minus", {TSheetCorner::TopLeft, 0, -6.0f, {}, {}}},
                      OutsideRow{"opposite_beyond", {TSheetCorner::TopLeft, 0, 0, 0.0f, 7.0f}},
                      OutsideRow{"not_a_number", {TSheetCorner::TopLeft, NAN, 0, {}, {}}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(FrontReadingSteps, ReadingsComeInFineStepsUpToTheScaleEnds)
{
    const struct
    {
        float Typed;
        std::optional<float> Reading;
    } rows[] = {{0.3f, 0.3f},    {0.33f, 0.35f}, {-0.42f, -0.4f}, {1.25f, 1.25f},
                {-0.024f, 0.0f}, {5.0f, 5.0f},   {-5.02f, -5.0f}, {5.1f, {}},
                {-5.25f, {}}};
    for (const auto &row : rows) {
        const std::optional<float> reading = Calibration::FrontReading(row.Typed);
        ASSERT_EQ(reading.has_value(), row.Reading.has_value()) << row.Typed;
        if (row.Reading) {
            EXPECT_FLOAT_EQ(*reading, *row.Reading) << row.Typed;
        }
    }
}

// The offsets stop at the buttons' reach, and the result says how far the print is still off
// there (for the user to move the paper guide), for the front with and without a scale
// correction and for the back.
TEST(FrontCalibrationLimits, OffsetsStayWithinTheButtonsReachAndSayWhatIsLeft)
{
    const TFrontCalibration result = Calibration::CalibrateFront(
        Position(19.5f, -18.0f), TBogenlayout(), {TSheetCorner::TopLeft, 2.0f, -4.0f, {}, {}});
    EXPECT_EQ(result.Position.FrontX, PrintPosition::MaxOffset);
    EXPECT_EQ(result.Position.FrontY, -PrintPosition::MaxOffset);
    EXPECT_NEAR(result.Unreached, 2.0f, 1e-5f);

    const TFrontCalibration within = Calibration::CalibrateFront(
        Position(18.0f, 0.0f), TBogenlayout(), {TSheetCorner::TopLeft, 2.0f, -4.0f, {}, {}});
    EXPECT_EQ(within.Position.FrontX, 20.0f);
    EXPECT_EQ(within.Unreached, 0.0f);

    const TFrontCalibration scaled = Calibration::CalibrateFront(
        Position(18.0f, 0.0f), TBogenlayout(), {TSheetCorner::TopLeft, 3.5f, 0.0f, 2.5f, 0.0f});
    ASSERT_TRUE(scaled.ScaledPosition);
    EXPECT_EQ(scaled.ScaledPosition->FrontX, 20.0f);
    EXPECT_GT(scaled.ScaledUnreached, 0.5f);
    EXPECT_EQ(scaled.Position.FrontX, 20.0f);
    // The middle between the corners wanted 18 + 3 / 1.0056 mm.
    EXPECT_NEAR(scaled.Unreached, 0.983f, 1e-3f);

    TPrintPosition start = Position(0, 0);
    start.BackX = 19.0f;
    const TBackCalibration back = Calibration::CalibrateBack(start, {{3, 0}}, {{0, 0}});
    EXPECT_EQ(back.Position.BackX, 20.0f);
    EXPECT_NEAR(back.Unreached, 2.0f, 1e-5f);
    EXPECT_EQ(Calibration::CalibrateBack(start, {{1, 0}}, {{0, 0}}).Unreached, 0.0f);
}

struct VernierRow
{
    int Main, Vernier;
    std::optional<float> Shift;
};

TEST(VernierShift, MainLineLessNineTenthsOfTheVernierLine)
{
    // Beyond 8 mm the vernier would reach past the main scale's ends.
    const VernierRow rows[] = {
        {0, 0, 0.0f},   {1, 1, 0.1f}, {-1, -1, -0.1f}, {5, 5, 0.5f}, {3, -2, 4.8f}, {8, 0, 8.0f},
        {-2, -5, 2.5f}, {-7, 4, {}},  {0, 6, {}},      {14, 0, {}},  {13, 5, {}},   {-9, 0, {}},
    };
    for (const VernierRow &row : rows) {
        const std::optional<float> shift = Calibration::VernierShift({row.Main, row.Vernier});
        ASSERT_EQ(shift.has_value(), row.Shift.has_value()) << row.Main << "," << row.Vernier;
        if (row.Shift)
            EXPECT_FLOAT_EQ(*shift, *row.Shift) << row.Main << "," << row.Vernier;
    }
}

struct BackRow
{
    const char *Name;
    TVernierReading X;
    TVernierReading Y;
};

void PrintTo(const BackRow &row, std::ostream *os)
{
    *os << row.Name;
}

class BackCalibration : public ::testing::TestWithParam<BackRow>
{
};

// The back moves, seen from the front, by the opposite of the shift that was read.
TEST_P(BackCalibration, MovesTheBackOppositeToWhatWasRead)
{
    const BackRow &row = GetParam();
    const TBogenlayout sheet;
    TPrintPosition start = Position(1.0f, -1.0f, 1.002f, 0.997f);
    const TBackCalibration result = Calibration::CalibrateBack(start, {row.X}, {row.Y});
    ASSERT_EQ(result.Status, TCalibrationStatus::Ok);
    const float dx = *Calibration::VernierShift(row.X);
    const float dy = *Calibration::VernierShift(row.Y);
    EXPECT_EQ(result.ShiftX, dx);
    EXPECT_EQ(result.ShiftY, dy);
    // The front pass is not touched.
    EXPECT_EQ(result.Position.FrontPass(), start.FrontPass());
    for (const TFloatPoint p : {FloatPoint(15, 10), FloatPoint(195, 285)}) {
        const auto seen = [&](const TPrintPosition &position) {
            return TurnOverLongEdge(sheet, PagePosition(position.BackPass(), sheet, p));
        };
        const TFloatPoint before = seen(start);
        const TFloatPoint after = seen(result.Position);
        EXPECT_NEAR(after.X - before.X, -dx * start.ScaleX, 1e-3f);
        EXPECT_NEAR(after.Y - before.Y, -dy * start.ScaleY, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BackCalibration,
                         ::testing::Values(BackRow{"right_down", {3, 3}, {2, -1}},
                                           BackRow{"left_up", {-1, 3}, {-4, -2}},
                                           BackRow{"right_up", {6, -2}, {0, 3}},
                                           BackRow{"left_down", {-5, -5}, {1, 0}}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(BackCalibrationReadings, CornersAreAveragedAndAnyUnreadableOneStopsIt)
{
    const TPrintPosition start = Position(0, 0);
    const TBackCalibration mean =
        Calibration::CalibrateBack(start, {{1, 1}, {1, 0}, {2, 2}, {0, 0}}, {{0, 0}});
    EXPECT_NEAR(mean.ShiftX, (0.1f + 1.0f + 0.2f + 0.0f) / 4.0f, 1e-6f);
    for (const auto &[xs, ys] :
         {std::pair<std::vector<TVernierReading>, std::vector<TVernierReading>>{{}, {{0, 0}}},
          {{{0, 0}}, {{0, 6}}},
          {{{0, 0}, {13, -5}}, {{0, 0}}}}) {
        const TBackCalibration result = Calibration::CalibrateBack(start, xs, ys);
        EXPECT_EQ(result.Status, TCalibrationStatus::OutsideScales);
        EXPECT_EQ(result.Position, start);
    }
}

// --- Pass geometry ---------------------------------------------------------------------------

struct CanvasMapping
{
    int X[4], Y[4];
    float PpmX, PpmY;
    friend bool operator==(const CanvasMapping &, const CanvasMapping &) = default;
};

CanvasMapping Mapping(TScaleCanvas &canvas)
{
    const float xs[] = {0.0f, 15.0f, 104.7f, 210.0f};
    const float ys[] = {0.0f, 10.0f, 148.5f, 297.0f};
    CanvasMapping m{};
    for (int i = 0; i < 4; ++i) {
        m.X[i] = canvas.MMToDeviceX(xs[i]);
        m.Y[i] = canvas.MMToDeviceY(ys[i]);
    }
    m.PpmX = canvas.PixelsPerMMX();
    m.PpmY = canvas.PixelsPerMMY();
    return m;
}

class PassGeometry : public ::testing::Test
{
protected:
    QImage Image{10, 10, QImage::Format_RGB32};
    TScaleCanvas Canvas{static_cast<QPaintDevice *>(&Image)};
    TBogenlayout Sheet;
    void SetUp() override { Canvas.SetPrinterMetrics(TPrinterMetrics{1200.0, 1200.0, 0, 0}); }
};

TEST_F(PassGeometry, WithoutScaleTheCanvasIsSetUpAsByTheOffsetsAlone)
{
    for (const auto &[x, y] : {std::pair{0.0f, 0.0f}, {1.5f, -2.0f}, {-20.0f, 20.0f}}) {
        Canvas.Reset(stPrinter);
        Canvas.SetOriginX(x);
        Canvas.SetOriginY(y);
        const CanvasMapping before = Mapping(Canvas);
        ResetForPass(Canvas, TPassGeometry{x, y}, Sheet);
        EXPECT_EQ(Mapping(Canvas), before);
        EXPECT_TRUE(Canvas.DeviceCanvas()->worldTransform().isIdentity());
        EXPECT_EQ(Canvas.OriginX(), x);
        EXPECT_EQ(Canvas.OriginY(), y);
    }
}

TEST_F(PassGeometry, ScaleWorksAboutTheSheetCentreAndEveryPassStartsAfresh)
{
    const TPassGeometry pass{1.0f, -0.5f, 1.004f, 0.995f};
    ResetForPass(Canvas, TPassGeometry{3.0f, 3.0f, 0.99f, 1.01f}, Sheet);
    ResetForPass(Canvas, pass, Sheet);
    const double ppm = 1200.0 / 25.4;
    const QTransform transform = Canvas.DeviceCanvas()->worldTransform();
    for (const TFloatPoint p :
         {FloatPoint(15, 10), FloatPoint(105, 148.5f), FloatPoint(195, 285), FloatPoint(0, 297)}) {
        const TFloatPoint page = PagePosition(pass, Sheet, p);
        const QPointF device =
            transform.map(QPointF(Canvas.MMToDeviceX(p.X), Canvas.MMToDeviceY(p.Y)));
        EXPECT_NEAR(device.x(), page.X * ppm, 0.51);
        EXPECT_NEAR(device.y(), page.Y * ppm, 0.51);
    }
    // A following pass without a correction takes it away.
    ResetForPass(Canvas, TPassGeometry{1.0f, -0.5f}, Sheet);
    EXPECT_TRUE(Canvas.DeviceCanvas()->worldTransform().isIdentity());
    // The centre moves by the offsets only (on the corrected scale).
    const TFloatPoint centre = PagePosition(pass, Sheet, ScalePivot(Sheet));
    EXPECT_FLOAT_EQ(centre.X, 105.0f + 1.004f * 1.0f);
    EXPECT_FLOAT_EQ(centre.Y, 148.5f - 0.995f * 0.5f);
}

} // namespace
