#pragma once

// From what a person reads on the calibration prints (uCalibrationView.h) to the corrections
// stored with the printer (uPrintPosition.h). Pure arithmetic: nothing here asks or stores.
//
// Front position. A reading is the value where the card stock's perforation crosses a
// reading scale of the printed sheet, plus to the right and downwards: the print must move by
// it. The scale's ticks give quarter millimetres, its fine scale the twentieths. Readings at
// one corner give the offsets. Readings at the diagonally opposite corner too give the
// printer's scale error on each axis; a correction is offered where it exceeds 0.1 % and the
// two readings differ by more than their resolution (a quarter millimetre where both lie on
// the ticks, else a twentieth), and without it the offsets are chosen to halve the error
// between the two corners. Offsets that would go beyond +-MaxOffset stop there, and the result
// says how far the print then still lies off.
//
// Back registration. A reading names the vernier line (-5 .. +5, counted from the long zero
// line) that meets a main line, and that main line's value (-13 .. +13): the back's zero then
// lies at main - 0.9 * vernier millimetres from the front's, as seen from the front.

#include "drawing/uCalibrationView.h"
#include "printing/uPrintPosition.h"

#include <optional>
#include <vector>

class TBogenlayout;

enum class TCalibrationStatus
{
    Ok,
    // A reading lies beyond what its scale shows: move the print with the offset buttons
    // until the perforations (or the vernier) cross the scales, and print the sheet again.
    OutsideScales
};

struct TFrontReadings
{
    // The corner whose scales were read, and the two readings there.
    TSheetCorner Corner = TSheetCorner::TopLeft;
    float X = 0.0f;
    float Y = 0.0f;
    // The readings at the diagonally opposite corner, where given.
    std::optional<float> OppositeX;
    std::optional<float> OppositeY;
};

// What became of a measured scale error on one axis.
enum class TScaleVerdict
{
    // Only one corner was read.
    NotMeasured,
    // The readings differ by no more than they can show: nothing to correct.
    WithinReading,
    // Up to ScaleThreshold: left alone.
    Small,
    // A correction is offered.
    Offered,
    // The correction would go beyond MinScale..MaxScale: a driver that scales the page.
    BeyondLimits
};

struct TFrontCalibration
{
    TCalibrationStatus Status = TCalibrationStatus::Ok;
    // The position with the new front offsets; the scale as it was.
    TPrintPosition Position;
    // The printer's scale error per axis (0.004: prints 0.4 % too large), where both corners
    // of that axis were read.
    std::optional<float> ScaleErrorX;
    std::optional<float> ScaleErrorY;
    // The position with a scale correction and the offsets that go with it, where an error
    // beyond ScaleThreshold was measured and its correction stays within the stored limits.
    std::optional<TPrintPosition> ScaledPosition;
    TScaleVerdict VerdictX = TScaleVerdict::NotMeasured;
    TScaleVerdict VerdictY = TScaleVerdict::NotMeasured;
    // How far the print still lies off where an offset stopped at +-MaxOffset (mm, the larger
    // of the two axes; 0 when none did), for Position and for ScaledPosition.
    float Unreached = 0.0f;
    float ScaledUnreached = 0.0f;
};

struct TVernierReading
{
    int MainLine = 0;
    int VernierLine = 0;
};

struct TBackCalibration
{
    TCalibrationStatus Status = TCalibrationStatus::Ok;
    // The position with the new back offsets.
    TPrintPosition Position;
    // The back's misregistration seen from the front, mm, plus right and down.
    float ShiftX = 0.0f;
    float ShiftY = 0.0f;
    // As in TFrontCalibration.
    float Unreached = 0.0f;
};

namespace Calibration {
// Scale errors up to this fraction are left alone.
constexpr float ScaleThreshold = 0.001f;

// The corner diagonally opposite.
TSheetCorner Opposite(TSheetCorner corner);
// A front reading brought to the fine scale's steps; none when it lies beyond the scale.
std::optional<float> FrontReading(float value);
// Where the back's zero lies from the front's, mm; none when the reading cannot be on the
// scales (a line number out of range, or a zero beyond RegistrationRange).
std::optional<float> VernierShift(TVernierReading reading);

// The new front position from readings taken on a sheet printed with current.
TFrontCalibration CalibrateFront(const TPrintPosition &current, const TBogenlayout &sheet,
                                 const TFrontReadings &readings);
// The new back offsets from readings of any number of the corners' registration scales
// (at least one per axis), taken on a sheet printed with current.
TBackCalibration CalibrateBack(const TPrintPosition &current,
                               const std::vector<TVernierReading> &readingsX,
                               const std::vector<TVernierReading> &readingsY);
} // namespace Calibration
