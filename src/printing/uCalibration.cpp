#include "printing/uCalibration.h"

#include "model/uBogenlayout.h"

#include <algorithm>
#include <cmath>

namespace {

// One axis of the front calibration. The sheet printed with offset o0 and scale k0 shows a
// residual error e(p) = (S - 1) p + B at sheet position p (S: the printer's scale times k0).
// A reading r at p says e(p) = -r.
struct TAxisFit
{
    float Offset = 0.0f;
    float Unreached = 0.0f;
    std::optional<float> ScaleError;
    std::optional<float> ScaledOffset;
    float ScaledUnreached = 0.0f;
    std::optional<float> Scale;
    TScaleVerdict Verdict = TScaleVerdict::NotMeasured;
};

// The offset kept within the limits, and how far the print stays off because of them.
float Limited(double wanted, float &unreached)
{
    const float kept = PrintPosition::ClampOffset(float(wanted));
    unreached = float(std::fabs(wanted - double(kept)));
    return kept;
}

bool OnTicks(float reading)
{
    const float ticks = reading / Calibration::ReadingStep;
    return std::fabs(ticks - std::round(ticks)) < 1e-3f;
}

TAxisFit FitAxis(float o0, float k0, float pivot, float p1, float r1, std::optional<float> p2,
                 std::optional<float> r2)
{
    TAxisFit fit;
    if (!p2 || !r2 || *p2 == p1) {
        // One corner: the print moves as a whole onto it.
        fit.Offset = Limited(double(o0) + double(r1), fit.Unreached);
        return fit;
    }
    const double e1 = -double(r1);
    const double e2 = -double(*r2);
    const double slope = (e2 - e1) / (double(*p2) - double(p1)); // S - 1
    const double S = 1.0 + slope;
    const double B = e1 - slope * double(p1);
    // Without a scale correction the offset moves the middle between the corners onto its
    // place; a shift of the offset by d moves the print by S d.
    const double middle = (double(p1) + double(*p2)) / 2.0;
    const double eMiddle = slope * middle + B;
    fit.Offset = Limited(double(o0) - eMiddle / S, fit.Unreached);
    fit.ScaleError = float(S / double(k0) - 1.0);
    // Each reading may be off by half its step: a difference of one step is no measurement.
    const float resolution =
        OnTicks(r1) && OnTicks(*r2) ? Calibration::ReadingStep : Calibration::FineStep;
    const double k1 = double(k0) / S;
    if (std::fabs(double(*r2) - double(r1)) <= double(resolution) * 1.001)
        fit.Verdict = TScaleVerdict::WithinReading;
    else if (std::fabs(slope) <= double(Calibration::ScaleThreshold))
        fit.Verdict = TScaleVerdict::Small;
    else if (k1 < double(PrintPosition::MinScale) || k1 > double(PrintPosition::MaxScale))
        fit.Verdict = TScaleVerdict::BeyondLimits;
    else {
        // With the printer's scale cancelled (k1 = k0 / S) the sheet maps onto itself when
        // o1 = S o0 + (1 - S) pivot - B (see uPrintGeometry.h for the mapping).
        fit.Verdict = TScaleVerdict::Offered;
        fit.Scale = float(k1);
        fit.ScaledOffset = Limited(S * double(o0) + (1.0 - S) * double(pivot) - B,
                                   fit.ScaledUnreached);
    }
    return fit;
}

const TCalibrationScale &ScaleOf(const std::vector<TCalibrationScale> &scales, TSheetCorner corner,
                                 TReadAxis axis)
{
    for (const TCalibrationScale &s : scales)
        if (s.Corner == corner && s.Axis == axis)
            return s;
    return scales.front();
}

std::optional<float> MeanShift(const std::vector<TVernierReading> &readings)
{
    if (readings.empty())
        return std::nullopt;
    double sum = 0.0;
    for (const TVernierReading &reading : readings) {
        const std::optional<float> shift = Calibration::VernierShift(reading);
        if (!shift)
            return std::nullopt;
        sum += double(*shift);
    }
    return float(sum / double(readings.size()));
}

} // namespace

namespace Calibration {

TSheetCorner Opposite(TSheetCorner corner)
{
    switch (corner) {
    case TSheetCorner::TopLeft:
        return TSheetCorner::BottomRight;
    case TSheetCorner::TopRight:
        return TSheetCorner::BottomLeft;
    case TSheetCorner::BottomLeft:
        return TSheetCorner::TopRight;
    case TSheetCorner::BottomRight:
        break;
    }
    return TSheetCorner::TopLeft;
}

std::optional<float> FrontReading(float value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Whole steps divided, so that a value is the nearest float to the hundredths it names.
    const long perMM = std::lround(1.0f / FineStep);
    const float snapped = float(std::lround(value * float(perMM))) / float(perMM);
    if (std::fabs(snapped) > ReadingRange)
        return std::nullopt;
    return snapped;
}

std::optional<float> VernierShift(TVernierReading reading)
{
    if (std::abs(reading.VernierLine) > VernierHalfLines || std::abs(reading.MainLine) > MainRange)
        return std::nullopt;
    // In tenths, so that the result is the nearest float to the tenth it names.
    const int tenths = reading.MainLine * 10 - reading.VernierLine * 9;
    const float shift = float(tenths) / 10.0f;
    if (std::fabs(shift) > RegistrationRange)
        return std::nullopt;
    return shift;
}

TFrontCalibration CalibrateFront(const TPrintPosition &current, const TBogenlayout &sheet,
                                 const TFrontReadings &readings)
{
    TFrontCalibration result;
    result.Position = current;
    std::optional<float> x = FrontReading(readings.X);
    std::optional<float> y = FrontReading(readings.Y);
    std::optional<float> ox, oy;
    if (readings.OppositeX && !(ox = FrontReading(*readings.OppositeX)))
        x.reset();
    if (readings.OppositeY && !(oy = FrontReading(*readings.OppositeY)))
        y.reset();
    if (!x || !y) {
        result.Status = TCalibrationStatus::OutsideScales;
        return result;
    }
    const std::vector<TCalibrationScale> scales = ReadingScales(sheet);
    const TSheetCorner opposite = Opposite(readings.Corner);
    const TFloatPoint pivot = ScalePivot(sheet);
    const auto position = [&](TSheetCorner corner, TReadAxis axis) {
        const TCalibrationScale &s = ScaleOf(scales, corner, axis);
        return axis == TReadAxis::X ? s.Zero.X : s.Zero.Y;
    };
    const auto along = [&](TReadAxis axis, bool both) -> std::optional<float> {
        if (!both)
            return std::nullopt;
        return position(opposite, axis);
    };
    const TAxisFit fx =
        FitAxis(current.FrontX, current.ScaleX, pivot.X, position(readings.Corner, TReadAxis::X),
                *x, along(TReadAxis::X, ox.has_value()), ox);
    const TAxisFit fy =
        FitAxis(current.FrontY, current.ScaleY, pivot.Y, position(readings.Corner, TReadAxis::Y),
                *y, along(TReadAxis::Y, oy.has_value()), oy);
    result.Position.FrontX = fx.Offset;
    result.Position.FrontY = fy.Offset;
    result.ScaleErrorX = fx.ScaleError;
    result.ScaleErrorY = fy.ScaleError;
    result.VerdictX = fx.Verdict;
    result.VerdictY = fy.Verdict;
    result.Unreached = std::max(fx.Unreached, fy.Unreached);
    if (fx.Scale || fy.Scale) {
        // An axis without a correction of its own keeps its offset as fitted without one.
        TPrintPosition scaled = result.Position;
        float unreachedX = fx.Unreached, unreachedY = fy.Unreached;
        if (fx.Scale) {
            scaled.ScaleX = *fx.Scale;
            scaled.FrontX = *fx.ScaledOffset;
            unreachedX = fx.ScaledUnreached;
        }
        if (fy.Scale) {
            scaled.ScaleY = *fy.Scale;
            scaled.FrontY = *fy.ScaledOffset;
            unreachedY = fy.ScaledUnreached;
        }
        result.ScaledPosition = scaled;
        result.ScaledUnreached = std::max(unreachedX, unreachedY);
    }
    return result;
}

TBackCalibration CalibrateBack(const TPrintPosition &current,
                               const std::vector<TVernierReading> &readingsX,
                               const std::vector<TVernierReading> &readingsY)
{
    TBackCalibration result;
    result.Position = current;
    const std::optional<float> dx = MeanShift(readingsX);
    const std::optional<float> dy = MeanShift(readingsY);
    if (!dx || !dy) {
        result.Status = TCalibrationStatus::OutsideScales;
        return result;
    }
    result.ShiftX = *dx;
    result.ShiftY = *dy;
    // The back page is the sheet turned over on its long edge: its x runs the other way, so
    // a back that lies too far right as seen from the front moves right on its own page.
    float unreachedX = 0.0f, unreachedY = 0.0f;
    result.Position.BackX = Limited(double(current.BackOffsetX()) + double(*dx), unreachedX);
    result.Position.BackY = Limited(double(current.BackOffsetY()) - double(*dy), unreachedY);
    result.Unreached = std::max(unreachedX, unreachedY);
    return result;
}

} // namespace Calibration
