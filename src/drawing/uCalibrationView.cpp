#include "drawing/uCalibrationView.h"

#include "drawing/uPrintGeometry.h"
#include "drawing/uScaleCanvasHelp.h"
#include "model/uBogenlayout.h"

#include <QString>

#include <cmath>

namespace {

// Thin enough to read a tenth of a millimetre against, thick enough to show through a sheet.
constexpr float TickWidth = 0.1f;
constexpr float NumberGap = 0.4f;
// Tick lengths of the reading scales: the zero stands out, then whole, half and quarter
// millimetres, so that a value is found by counting from the nearest longer tick.
constexpr float ZeroTick = 4.0f;
constexpr float MMTick = 2.5f;
constexpr float HalfTick = 1.8f;
constexpr float QuarterTick = 1.2f;
const QString Minus = QStringLiteral("\u2212");
// The signs at the scale's ends lie this far beyond them, along the scale: clear of the end
// numbers whichever way the scale runs, and within 7 mm of the perforations.
constexpr float SignGap = 1.3f;
constexpr int SignPoints = 5;
// The fine scale's ticks, and where its row labels stand before the scale's minus end.
constexpr float FineTick = 1.2f;
constexpr float FineLabelGap = 0.9f;

struct TCornerSigns
{
    float X; // +1 on the left edge of the grid, -1 on the right: the way into the card
    float Y; // +1 on the top edge, -1 on the bottom
};

TCornerSigns InwardSigns(TSheetCorner corner)
{
    switch (corner) {
    case TSheetCorner::TopLeft:
        return {1.0f, 1.0f};
    case TSheetCorner::TopRight:
        return {-1.0f, 1.0f};
    case TSheetCorner::BottomLeft:
        return {1.0f, -1.0f};
    case TSheetCorner::BottomRight:
        break;
    }
    return {-1.0f, -1.0f};
}

constexpr TSheetCorner Corners[] = {TSheetCorner::TopLeft, TSheetCorner::TopRight,
                                    TSheetCorner::BottomLeft, TSheetCorner::BottomRight};

// A scale's zero moved along its axis by `along` and across it (into the card) by `across`.
std::vector<TCalibrationScale> ScalesAt(const TBogenlayout &sheet, float along, float across)
{
    std::vector<TCalibrationScale> scales;
    for (TSheetCorner corner : Corners) {
        const TFloatPoint c = Calibration::GridCorner(sheet, corner);
        const TCornerSigns in = InwardSigns(corner);
        scales.push_back(
            {corner, TReadAxis::X, FloatPoint(c.X + in.X * along, c.Y + in.Y * across), in.Y});
        scales.push_back(
            {corner, TReadAxis::Y, FloatPoint(c.X + in.X * across, c.Y + in.Y * along), in.X});
    }
    return scales;
}

// Draws in the coordinates of the front of the sheet, or of the back page behind it.
class TScalePen
{
public:
    TScalePen(TScaleCanvas &canvas, const TBogenlayout &sheet, bool backPage)
        : FCanvas(canvas), FSheet(sheet), FBack(backPage)
    {
        FCanvas.SetPenColor(Qt::black);
        FCanvas.SetPenWidth(TickWidth);
        FCanvas.SetBrushStyle(Qt::NoBrush);
    }
    ~TScalePen() { FCanvas.SetPenWidth(0); }
    TScalePen(const TScalePen &) = delete;
    TScalePen &operator=(const TScalePen &) = delete;

    // A line across the scale at value v, from `from` to `to` across the axis (relative to the
    // base line, positive into the card).
    void Tick(const TCalibrationScale &s, float v, float from, float to)
    {
        Line(Point(s, v, from), Point(s, v, to));
    }
    void BaseLine(const TCalibrationScale &s, float from, float to)
    {
        Line(Point(s, from, 0.0f), Point(s, to, 0.0f));
    }
    // Text centred on value v, starting at `across` and running away from the base line.
    void Label(const TCalibrationScale &s, float v, float across, const QString &text)
    {
        const TFloatPoint p = Page(Point(s, v, across));
        // Which way from the base line the text goes on the front: +1 right or down.
        const float away = across * s.Inward;
        std::uint8_t halign = 1;
        std::uint8_t valign = 1;
        if (s.Axis == TReadAxis::X)
            valign = away > 0.0f ? 0 : 2;
        else
            halign = (FBack ? -away : away) > 0.0f ? 0 : 2;
        ScaleCanvasHelper().TextOutAligned(FCanvas, text, p.X, p.Y, halign, valign);
        FCanvas.SetBrushStyle(Qt::NoBrush);
    }
    void SetFontSize(int points)
    {
        TLogicalFont font;
        font.SetName(QStringLiteral("Arial"));
        font.SetSize(points);
        font.SetColor(Qt::black);
        FCanvas.SetFont(font);
    }

private:
    static TFloatPoint Point(const TCalibrationScale &s, float along, float across)
    {
        const float a = across * s.Inward;
        return s.Axis == TReadAxis::X ? FloatPoint(s.Zero.X + along, s.Zero.Y + a)
                                      : FloatPoint(s.Zero.X + a, s.Zero.Y + along);
    }
    TFloatPoint Page(TFloatPoint front) const
    {
        return FBack ? TurnOverLongEdge(FSheet, front) : front;
    }
    void Line(TFloatPoint a, TFloatPoint b)
    {
        const TFloatPoint p = Page(a);
        const TFloatPoint q = Page(b);
        FCanvas.Line(p.X, p.Y, q.X, q.Y);
    }

    TScaleCanvas &FCanvas;
    const TBogenlayout &FSheet;
    bool FBack;
};

QString Number(int value, bool withSign)
{
    const QString digits = QString::number(std::abs(value));
    if (!withSign || value == 0)
        return digits;
    return (value < 0 ? Minus : QStringLiteral("+")) + digits;
}

} // namespace

namespace Calibration {

TFloatPoint GridCorner(const TBogenlayout &sheet, TSheetCorner corner)
{
    const float left = sheet.MarginLeft;
    const float top = sheet.MarginTop;
    const float right = left + float(sheet.Columns) * (sheet.CardWidth + sheet.GapX) - sheet.GapX;
    const float bottom = top + float(sheet.Rows) * (sheet.CardHeight + sheet.GapY) - sheet.GapY;
    switch (corner) {
    case TSheetCorner::TopLeft:
        return FloatPoint(left, top);
    case TSheetCorner::TopRight:
        return FloatPoint(right, top);
    case TSheetCorner::BottomLeft:
        return FloatPoint(left, bottom);
    case TSheetCorner::BottomRight:
        break;
    }
    return FloatPoint(right, bottom);
}

std::vector<TCalibrationScale> ReadingScales(const TBogenlayout &sheet)
{
    return ScalesAt(sheet, 0.0f, ReadingInset);
}

std::vector<TCalibrationScale> RegistrationScales(const TBogenlayout &sheet)
{
    // Inside the corner's card, clear of the perforations and of the other axis's scale.
    return ScalesAt(sheet, 26.0f, 8.0f);
}

std::vector<float> FineTicks(int row)
{
    // In twentieths of a millimetre, so that every value is the nearest float to the one it
    // names and the rows' ticks never reach beyond the reading scale's ends.
    const int perMM = int(std::lround(1.0f / FineStep));
    const int pitch = int(std::lround(ReadingStep / FineStep));
    const int range = int(std::lround(ReadingRange)) * perMM;
    std::vector<float> ticks;
    for (int v = -range + row; v <= range; v += pitch)
        ticks.push_back(float(v) / float(perMM));
    return ticks;
}

} // namespace Calibration

void DrawReadingScales(TScaleCanvas &canvas, const TBogenlayout &sheet)
{
    using namespace Calibration;
    TScalePen pen(canvas, sheet, false);
    const int steps = int(std::lround(ReadingRange / ReadingStep));
    const int perMM = int(std::lround(1.0f / ReadingStep));
    for (const TCalibrationScale &s : ReadingScales(sheet)) {
        pen.BaseLine(s, -ReadingRange, ReadingRange);
        for (int k = -steps; k <= steps; ++k) {
            const float v = float(k) * ReadingStep;
            float length = QuarterTick;
            if (k == 0)
                length = ZeroTick;
            else if (k % perMM == 0)
                length = MMTick;
            else if (k % (perMM / 2) == 0)
                length = HalfTick;
            pen.Tick(s, v, 0.0f, length);
        }
        // Numbers every millimetre, without sign (a signed one would not fit); the signs stand
        // at the two ends and say which way is plus.
        pen.SetFontSize(4);
        for (int mm = -int(ReadingRange); mm <= int(ReadingRange); ++mm)
            pen.Label(s, float(mm), (mm == 0 ? ZeroTick : MMTick) + NumberGap, Number(mm, false));
        pen.SetFontSize(SignPoints);
        pen.Label(s, -ReadingRange - SignGap, MMTick + NumberGap, Minus);
        pen.Label(s, ReadingRange + SignGap, MMTick + NumberGap, QStringLiteral("+"));

        pen.SetFontSize(4);
        for (int row = 0; row < FineRows; ++row) {
            const float from = FineStart + float(row) * FineRowHeight;
            for (const float v : FineTicks(row))
                pen.Tick(s, v, from, from + FineTick);
            // The row's hundredths, before the scale's minus end.
            const int hundredths = int(std::lround(float(row) * FineStep * 100.0f));
            pen.Label(s, -ReadingRange - FineLabelGap, from, QString::number(hundredths));
        }
    }
}

void DrawRegistrationMain(TScaleCanvas &canvas, const TBogenlayout &sheet)
{
    using namespace Calibration;
    TScalePen pen(canvas, sheet, false);
    pen.SetFontSize(5);
    for (const TCalibrationScale &s : RegistrationScales(sheet)) {
        pen.BaseLine(s, -float(MainRange), float(MainRange));
        // Main lines stand on the outer side of the base line, the vernier's on the inner side,
        // so that where two of them meet they form one straight line.
        for (int j = -MainRange; j <= MainRange; ++j) {
            const float length = j == 0 ? 4.0f : (j % 5 == 0 ? 3.0f : 2.0f);
            pen.Tick(s, float(j), 0.0f, -length);
            if (j % 5 == 0)
                pen.Label(s, float(j), -length - NumberGap, Number(j, true));
        }
    }
}

void DrawRegistrationVernier(TScaleCanvas &canvas, const TBogenlayout &sheet)
{
    using namespace Calibration;
    TScalePen pen(canvas, sheet, true);
    for (const TCalibrationScale &s : RegistrationScales(sheet)) {
        const float end = VernierPitch * float(VernierHalfLines);
        pen.BaseLine(s, -end, end);
        for (int i = -VernierHalfLines; i <= VernierHalfLines; ++i) {
            const float length = i == 0 ? 5.0f : (std::abs(i) == VernierHalfLines ? 4.0f : 3.0f);
            pen.Tick(s, VernierPitch * float(i), 0.0f, length);
        }
    }
}
