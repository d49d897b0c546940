#pragma once

// Text measuring and layout that looks the same at every resolution.
//
// Text is never measured on the target device. Widths come from the font's outlines, unhinted,
// on a reference of 1440 units per inch (the font at a pixel size of 20 x points), are turned
// into millimetres, and are placed on the device through advances computed with cumulative
// rounding: a line has the same length in millimetres on the screen at any zoom, on a bitmap
// and on paper, and rounding errors do not add up along the line.
//
// Lines are given; nothing here breaks words or lines. Characters are code points.

#include "drawing/uScaler.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Character widths in millimetres.
using TSingleArray = std::vector<float>;
// Character advances in device pixels.
using TIntegerArray = std::vector<std::int32_t>;

struct TTextSize
{
    float Width = 0.0f;
    float Height = 0.0f;
};

// Stateless: the measured metrics live in a cache shared by the whole program (each character
// of each family and style is measured once), so every operation is plain arithmetic on it.
class TScaleCanvasHelper
{
public:
    // Lays the lines out in the box (left, top, right, bottom) with horizontal alignment
    // (0 left, 1 centred, 2 right) and vertical alignment (0 top, 1 centred, 2 bottom), and
    // turns the block by angle degrees about centre. Each line is trimmed; with halign 0 the
    // ink of its first glyph starts at left, with halign 2 the ink of its last glyph ends at
    // right. A block taller than its box starts at the box top; lines whose top lies below the
    // box are not drawn. Leaves the brush clear and the text angle 0.
    void DrawTextLines(TScaleCanvas &canvas, const QStringList &lines, float left, float top,
                       float right, float bottom, std::uint8_t halign, std::uint8_t valign,
                       TFloatPoint centre, float angle);
    // Width of the widest line, mm.
    float LinesWidth(TScaleCanvas &canvas, const QStringList &lines);
    // Lowers the logical font one point at a time until the lines fit width (or 1 point).
    void FitFontToWidth(TScaleCanvas &canvas, const QStringList &lines, float width);
    // Draws one string anchored at (x, y); with halign 2 the ink of its last glyph ends at x.
    void TextOutAligned(TScaleCanvas &canvas, const QString &text, float x, float y,
                        std::uint8_t halign, std::uint8_t valign);
    // Width of the widest line (advance widths, lines as given) and count x line height, mm.
    TTextSize MeasureLines(TScaleCanvas &canvas, const QStringList &lines);
    TTextSize MeasureText(TScaleCanvas &canvas, const QString &text);
    // Per character: A + B + C, less A of the first and C of the last. Their sum is the ink
    // width of the string.
    TSingleArray CharWidths(TScaleCanvas &canvas, const QString &text);
    // Advance i ends at the device position of the rounded millimetre sum of widths 0..i.
    TIntegerArray WidthsToAdvances(const TScaleCanvas &canvas, const TSingleArray &widths);
    static float SumOf(const TSingleArray &widths);
    // Draws one line with the given character widths, its top-left at (x, y). Text of 1 point
    // or less on the device becomes a silver bar. Returns whether the device drew it.
    bool TextOutWidths(TScaleCanvas &canvas, float x, float y, const QString &text,
                       const TSingleArray &widths);

    // n reference units (1440 per inch) in millimetres.
    static float ReferenceToMM(double n);
};

// The single text helper, made on first use.
TScaleCanvasHelper &ScaleCanvasHelper();
