#pragma once

// The calibration prints: scales that a person reads against the light instead of guessing
// where the print lands.
//
// Reading scales (one plain sheet, laid on a sheet of card stock): at each of the four outer
// corners of the slot grid, one scale across the vertical perforation (it reads the
// horizontal misplacement) and one across the horizontal perforation (vertical). Ticks every
// 0.25 mm from -5 to +5 mm, longer ticks with numbers every millimetre, the zero on the
// nominal perforation; plus is to the right and downwards. The value where the perforation
// crosses a scale is how far the print must move to land on it.
//
// Registration scales (one sheet, two passes): the front pass prints main scales, a line
// every millimetre from -13 to +13; the back pass prints vernier scales behind them, 11 lines
// 0.9 mm apart around a longer zero line. When the back is registered the two zero lines
// coincide; otherwise vernier line i meets main line j where the back's zero lies at
// j - 0.9 i on the main scale, as seen from the front.
//
// Positions are those of the front of the sheet (mm from its top left corner); the back pass
// draws in the coordinates of its own page (see uPrintGeometry.h).

#include "drawing/uScaler.h"

#include <cstdint>
#include <vector>

class TBogenlayout;
class TScaleCanvas;

enum class TSheetCorner : std::uint8_t
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// The direction of misplacement a scale reads.
enum class TReadAxis : std::uint8_t
{
    X,
    Y
};

struct TCalibrationScale
{
    TSheetCorner Corner = TSheetCorner::TopLeft;
    TReadAxis Axis = TReadAxis::X;
    // The zero mark on the front of the sheet, mm.
    TFloatPoint Zero;
    // +1 or -1: the way from the scale's base line into the corner's card, across the axis.
    float Inward = 1.0f;
};

namespace Calibration {
// Reading scales.
constexpr float ReadingRange = 5.0f;
constexpr float ReadingStep = 0.25f;
// How far the reading scales' base lines lie inside the card from the perforation they cross.
constexpr float ReadingInset = 6.0f;
// Registration scales: main lines at whole millimetres within +-MainRange; the vernier's lines
// at VernierPitch around its zero, VernierHalfLines on either side.
constexpr int MainRange = 13;
constexpr float VernierPitch = 0.9f;
constexpr int VernierHalfLines = 5;
// The farthest the back's zero may lie from the front's and still have its whole vernier
// against main lines.
constexpr float RegistrationRange = 8.0f;

// The outer corner of the slot grid, mm.
TFloatPoint GridCorner(const TBogenlayout &sheet, TSheetCorner corner);
// The eight reading scales, X then Y for each corner in TSheetCorner order.
std::vector<TCalibrationScale> ReadingScales(const TBogenlayout &sheet);
// The eight registration scales, in the same order.
std::vector<TCalibrationScale> RegistrationScales(const TBogenlayout &sheet);
} // namespace Calibration

// The reading scales of the front-position sheet.
void DrawReadingScales(TScaleCanvas &canvas, const TBogenlayout &sheet);
// The registration print's front pass: main scales.
void DrawRegistrationMain(TScaleCanvas &canvas, const TBogenlayout &sheet);
// Its back pass, drawn on the back page: vernier scales behind the main scales.
void DrawRegistrationVernier(TScaleCanvas &canvas, const TBogenlayout &sheet);
