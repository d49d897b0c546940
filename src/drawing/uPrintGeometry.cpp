#include "drawing/uPrintGeometry.h"

#include "model/uBogenlayout.h"

#include <QPainter>
#include <QTransform>

TFloatPoint ScalePivot(const TBogenlayout &sheet)
{
    return FloatPoint(sheet.SheetWidth / 2.0f, sheet.SheetHeight / 2.0f);
}

void ResetForPass(TScaleCanvas &canvas, const TPassGeometry &pass, const TBogenlayout &sheet)
{
    canvas.Reset(stPrinter);
    canvas.SetOriginX(pass.OffsetX);
    canvas.SetOriginY(pass.OffsetY);
    QPainter *painter = canvas.DeviceCanvas();
    const bool scaled = pass.ScaleX != 1.0f || pass.ScaleY != 1.0f;
    // Without a correction the painter is left alone, so stored settings without one print
    // the same pages as before corrections existed; a correction of an earlier pass goes.
    if (!painter || (!scaled && painter->worldTransform().isIdentity()))
        return;
    // The correction scales everything drawn, glyphs, pen widths and pictures included, the
    // way the printer's own error does; the canvas's arithmetic stays in unscaled pixels.
    const TFloatPoint pivot = ScalePivot(sheet);
    const double cx = double(pivot.X) * canvas.FactorX() - canvas.DeviceOffsetX();
    const double cy = double(pivot.Y) * canvas.FactorY() - canvas.DeviceOffsetY();
    QTransform transform;
    if (scaled) {
        transform.translate(cx, cy);
        transform.scale(pass.ScaleX, pass.ScaleY);
        transform.translate(-cx, -cy);
    }
    painter->setWorldTransform(transform);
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
