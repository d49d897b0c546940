#include "drawing/uPrintGeometry.h"

#include "model/uBogenlayout.h"

namespace {

// One axis of ResetForPass: paper = c + k * (p + o - c) = k * (p + o') with
// o' = o + c * (1/k - 1), the origin the canvas multiplies with its scaled resolution.
float ScaledOrigin(float offset, float scale, float pivot)
{
    return float(double(offset) + double(pivot) * (1.0 / double(scale) - 1.0));
}

} // namespace

TFloatPoint ScalePivot(const TBogenlayout &sheet)
{
    return FloatPoint(sheet.SheetWidth / 2.0f, sheet.SheetHeight / 2.0f);
}

void ResetForPass(TScaleCanvas &canvas, const TPassGeometry &pass, const TBogenlayout &sheet)
{
    canvas.Reset(stPrinter);
    const TFloatPoint pivot = ScalePivot(sheet);
    // A scale of exactly 1 leaves resolution and origin untouched, so stored settings without
    // a correction print the same pages as before corrections existed.
    if (pass.ScaleX == 1.0f) {
        canvas.SetOriginX(pass.OffsetX);
    } else {
        canvas.SetPixelsPerMMX(canvas.PixelsPerMMX() * pass.ScaleX);
        canvas.SetOriginX(ScaledOrigin(pass.OffsetX, pass.ScaleX, pivot.X));
    }
    if (pass.ScaleY == 1.0f) {
        canvas.SetOriginY(pass.OffsetY);
    } else {
        canvas.SetPixelsPerMMY(canvas.PixelsPerMMY() * pass.ScaleY);
        canvas.SetOriginY(ScaledOrigin(pass.OffsetY, pass.ScaleY, pivot.Y));
    }
}

TFloatPoint PagePosition(const TPassGeometry &pass, const TBogenlayout &sheet, TFloatPoint p)
{
    const TFloatPoint c = ScalePivot(sheet);
    return FloatPoint(c.X + pass.ScaleX * (p.X + pass.OffsetX - c.X),
                      c.Y + pass.ScaleY * (p.Y + pass.OffsetY - c.Y));
}

TFloatPoint TurnOverLongEdge(const TBogenlayout &sheet, TFloatPoint p)
{
    return FloatPoint(sheet.SheetWidth - p.X, p.Y);
}
