#pragma once

#include "drawing/uScaler.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class TDocument;
class TKartenlayout;
class TFigure;

// Helpers for the renderer suites: small documents with hand-made layouts, sheets drawn on
// bitmaps that act as printers, and ink measured in millimetres.
namespace RenderTest {

// A document with known personal data and no logos.
std::unique_ptr<TDocument> MakeDocument();
// Empties the document's current layout and gives it the design size.
TKartenlayout &ResetLayout(TDocument &document, float designWidth, float designHeight);

std::unique_ptr<TFigure> Text(const QString &field, float l, float t, float r, float b,
                              int points = 10, quint8 halign = 0, quint8 valign = 0);
std::unique_ptr<TFigure> Line(float l, float t, float r, float b, float width = 0.5f);
std::unique_ptr<TFigure> Picture(float l, float t, float r, float b, quint8 halign = 0,
                                 quint8 valign = 0, bool watermark = false);
// A solid-colour logo of the given pixel size, set as the front logo (its faded copy follows).
void SetLogo(TDocument &document, int width, int height, QColor colour = Qt::black,
             bool back = false);

// An A4 sheet at dpi on a bitmap that the canvas treats as a printer without margins.
struct TSheet
{
    explicit TSheet(double dpi = 100.0);
    QImage Image;
    double Dpi;
    double PxPerMM() const { return Dpi / 25.4; }
    // A millimetre rectangle of the sheet in pixels (edges rounded outwards by one pixel).
    QRect MMRect(QRectF mm) const;
    // The ink's bounding box in mm (null when there is none), inside an optional area in mm.
    QRectF InkMM(QRectF areaMM = QRectF(), int threshold = 128) const;
};

// Sets up a printer canvas on the sheet with the print-position offsets.
std::unique_ptr<TScaleCanvas> PrinterCanvas(TSheet &sheet, float offsetX = 0, float offsetY = 0);

QRectF InkMM(const QImage &image, double pxPerMM, QRectF areaMM = QRectF(), int threshold = 128);

} // namespace RenderTest
