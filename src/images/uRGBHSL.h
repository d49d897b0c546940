#pragma once

#include <QColor>

// The colour half-way between two colours: each of red, green and blue is (a + b) div 2. Colours
// given in another model (HSV, HSL, CMYK) are resolved to red, green and blue first; system
// colours come from the palette (QPalette::Highlight, QPalette::Base) already resolved.
QColor AverageColor(const QColor &c1, const QColor &c2);
