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
// Beside each reading scale, further into the card, a fine scale: FineRows rows of ticks at
// the same 0.25-mm pitch, row r moved by r * FineStep towards plus, and labelled with that
// amount in hundredths of a millimetre. A single line such as a perforation has no lines of
// its own for a vernier to meet, so the rows stand in for one: in exactly one row a tick lies
// on the perforation (within half a FineStep), and its row adds to the reading scale's tick
// on the minus side of the perforation.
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
// The fine scales: rows of ticks FineStep apart, starting FineStart from the reading scale's
// base line (beyond its numbers), each FineRowHeight deep.
constexpr float FineStep = 0.05f;
constexpr int FineRows = 5;
constexpr float FineStart = 7.0f;
constexpr float FineRowHeight = 1.6f;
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

// The values of the ticks in row `row` of a fine scale, in the order they lie along its axis.
std::vector<float> FineTicks(int row);
} // namespace Calibration

// The reading scales of the front-position sheet, with their fine scales.
void DrawReadingScales(TScaleCanvas &canvas, const TBogenlayout &sheet);
// The registration print's front pass: main scales.
void DrawRegistrationMain(TScaleCanvas &canvas, const TBogenlayout &sheet);
// Its back pass, drawn on the back page: vernier scales behind the main scales.
void DrawRegistrationVernier(TScaleCanvas &canvas, const TBogenlayout &sheet);
