#pragma once

// A printer that is off by a known amount, and a person who reads the calibration scales: PDF
// pages written through the renderers are rendered with poppler, and where their ink lands on
// paper is worked out from a known error per pass. Lengths are millimetres; page positions are
// those of the page as drawn, paper positions those after the printer's error.

#include "drawing/uCalibrationView.h"
#include "drawing/uPrintGeometry.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Poppler {
class Document;
}
class TBogenlayout;
class TScaleCanvas;

namespace SimulatedPrinter {

// What a printing pass does wrong: paper = scale * page + shift, per axis, in the coordinates
// of the page it prints (for the back pass those of the turned sheet).
struct TPassError
{
    float ShiftX = 0.0f;
    float ShiftY = 0.0f;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
};
QPointF OnPaper(const TPassError &error, QPointF page);
QRectF OnPaper(const TPassError &error, QRectF page);

// One page of a PDF: the pass geometry its canvas is reset with, and what it draws.
struct TPage
{
    TPassGeometry Geometry;
    std::function<void(TScaleCanvas &)> Draw;
};
// The resolution the pages are written at, as an export does.
constexpr int PdfDpi = 1200;
// Writes the pages as a PDF at printer resolution, A4 without margins, as an export does.
bool WritePdf(const QString &path, const TBogenlayout &sheet, const std::vector<TPage> &pages);
std::unique_ptr<Poppler::Document> LoadPdf(const QString &path);

// The ink (darker than mid-grey) of a page region: bounding box and darkness-weighted centre,
// in page mm. Empty box when there is none.
struct TInk
{
    QRectF Box;
    QPointF Centre;
};
TInk InkIn(Poppler::Document &pdf, int page, double dpi, QRectF regionMM);
TInk InkIn(const QImage &image, double dpi, QPointF originMM);

// The lines of one scale as drawn on a page: where each crosses the scan line (page mm along
// the scale's axis, in page order) and how far it reaches from the base line.
struct TLine
{
    float Along = 0.0f;
    float Length = 0.0f;
};
// zero: the scale's zero on the page; axis: the page axis along which it reads; outward: +1
// or -1, the page direction (across the axis) in which its lines leave the base line.
std::vector<TLine> LinesOfScale(Poppler::Document &pdf, int page, double dpi, QPointF zero,
                                TReadAxis axis, float outward, float reach, float halfLength);

// The index of the longest line (the zero mark of every scale); -1 when there are none.
int LongestLine(const std::vector<TLine> &lines);

} // namespace SimulatedPrinter
