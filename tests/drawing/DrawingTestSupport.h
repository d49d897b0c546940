#pragma once

#include "drawing/uScaler.h"

#include <QImage>
#include <QRect>

#include <ostream>

// Helpers for measuring what a canvas drew on a bitmap.
namespace DrawingTest {
// A white bitmap whose logical resolution is dpi.
QImage WhiteImage(int width, int height, double dpi = 96.0);
// A logical font at the 96-dpi logical resolution.
TLogicalFont Font(const QString &name, int points, TFontStyles styles = {});
// Pixels darker than the threshold (grey 0..255) count as ink.
bool IsInk(QRgb pixel, int threshold = 128);
// The bounding box of ink, empty when there is none.
QRect InkBounds(const QImage &image, int threshold = 128);
// The number of pixels of exactly this colour.
int CountColour(const QImage &image, QRgb colour);
// The number of pixels that are not white.
int CountNonWhite(const QImage &image);
// Horizontal bands of rows that hold ink, top to bottom (first row, last row).
QList<QPair<int, int>> InkBands(const QImage &image, int threshold = 128);
// Writes the image to $ZETTARO_TEST_PNG_DIR/name.png when that variable is set, for looking.
void MaybeSave(const QImage &image, const QString &name);
} // namespace DrawingTest
