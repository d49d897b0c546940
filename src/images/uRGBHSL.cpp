/*
 * Mixes two colours half and half per RGB channel, rounding down and making the result opaque.
 */
#include "images/uRGBHSL.h"

QColor AverageColor(const QColor &c1, const QColor &c2)
{
    const QColor a = c1.toRgb();
    const QColor b = c2.toRgb();
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}
