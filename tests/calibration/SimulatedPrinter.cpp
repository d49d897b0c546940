/*
 * Simulates printing for calibration: WritePdf draws each page through a TScaleCanvas into a PDF,
 * LoadPdf opens it with Poppler, and the readers render millimetre regions of a page to look for
 * ink. InkIn gives a box of dark pixels and a darkness-weighted centre; LinesOfScale finds the
 * tick lines of a scale along one axis with their lengths, and LongestLine picks the longest of
 * them. OnPaper applies a pass error's per-axis scale and shift to page coordinates. Positions are
 * page millimetres, and RenderMM stores each image's pixel offset so the readers can map pixels
 * back.
 */
#include "SimulatedPrinter.h"

#include "drawing/uScaler.h"
#include "model/uBogenlayout.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>

namespace SimulatedPrinter {

namespace {

// Darkness 0 (white) .. 255 (black) of a pixel.
int Darkness(QRgb pixel)
{
    // qGray is 255 for white, so the subtraction turns it into ink darkness.
    return 255 - qGray(pixel);
}

QImage RenderMM(Poppler::Document &pdf, int page, double dpi, QRectF mm)
{
    std::unique_ptr<Poppler::Page> p = pdf.page(page);
    if (!p)
        return {};
    const double ppm = dpi / 25.4;
    // Left and top are floored and right and bottom rounded up so the pixels cover the whole
    // region; at 254 dpi (10 px per mm), 1.23 to 3.01 mm gives x 12 and width 31 - 12 = 19.
    const int x = int(std::floor(mm.left() * ppm));
    const int y = int(std::floor(mm.top() * ppm));
    const int w = int(std::ceil(mm.right() * ppm)) - x;
    const int h = int(std::ceil(mm.bottom() * ppm)) - y;
    QImage image = p->renderToImage(dpi, dpi, x, y, w, h);
    // The image's offset tells InkIn where it lies on the page.
    image.setOffset(QPoint(x, y));
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QPointF OnPaper(const TPassError &error, QPointF page)
{
    // Each axis is scaled and shifted on its own; there is no rotation term.
    return {error.ScaleX * page.x() + error.ShiftX, error.ScaleY * page.y() + error.ShiftY};
}

QRectF OnPaper(const TPassError &error, QRectF page)
{
    return QRectF(OnPaper(error, page.topLeft()), OnPaper(error, page.bottomRight()));
}

bool WritePdf(const QString &path, const TBogenlayout &sheet, const std::vector<TPage> &pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(PdfDpi);
    printer.setPageSize(SheetPageSize(sheet));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setFullPage(true);
    {
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&printer));
        if (!canvas.DeviceCanvas() || !canvas.DeviceCanvas()->isActive())
            return false;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Every page after the first needs its own newPage; a failure stops the PDF.
            if (i > 0 && !printer.newPage())
                return false;
            ResetForPass(canvas, pages[i].Geometry, sheet);
            pages[i].Draw(canvas);
        }
    }
    return printer.printerState() != QPrinter::Error;
}

std::unique_ptr<Poppler::Document> LoadPdf(const QString &path)
{
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (pdf) {
        // Antialiasing gives edge pixels grey levels, which feed the weighted centre and the 64
        // and 128 thresholds.
        pdf->setRenderHint(Poppler::Document::Antialiasing, true);
        pdf->setRenderHint(Poppler::Document::TextAntialiasing, true);
    }
    return pdf;
}

TInk InkIn(const QImage &image, double dpi, QPointF originMM)
{
    const double ppm = dpi / 25.4;
    TInk ink;
    // Bounds start inverted so the first dark pixel sets them; every pixel with any darkness
    // weights the centre, but only those of 128 or more widen the box.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    double sum = 0.0, sx = 0.0, sy = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = Darkness(row[x]);
            if (d == 0)
                continue;
            sum += d;
            sx += d * (x + 0.5);
            sy += d * (y + 0.5);
            if (d >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No pixel reached 128: an empty TInk comes back even if faint pixels were summed.
    if (right < 0)
        return ink;
    ink.Box = QRectF(originMM.x() + left / ppm, originMM.y() + top / ppm, (right + 1 - left) / ppm,
                     (bottom + 1 - top) / ppm);
    ink.Centre = QPointF(originMM.x() + sx / sum / ppm, originMM.y() + sy / sum / ppm);
    return ink;
}

TInk InkIn(Poppler::Document &pdf, int page, double dpi, QRectF regionMM)
{
    const QImage image = RenderMM(pdf, page, dpi, regionMM);
    const double ppm = dpi / 25.4;
    // The origin comes from the floored offset, so it can lie up to one pixel before the corner of
    // regionMM.
    return InkIn(image, dpi, QPointF(image.offset().x() / ppm, image.offset().y() / ppm));
}

std::vector<TLine> LinesOfScale(Poppler::Document &pdf, int page, double dpi, QPointF zero,
                                TReadAxis axis, float outward, float reach, float halfLength)
{
    const double ppm = dpi / 25.4;
    // The region: the scale's length, and from just behind its base line to its reach.
    const double a0 = -double(halfLength), a1 = double(halfLength);
    // Across the scale the region starts 0.3 mm behind the base line and runs reach mm to the
    // outward side, mirrored when outward is not positive.
    const double c0 = outward > 0 ? -0.3 : -double(reach);
    const double c1 = outward > 0 ? double(reach) : 0.3;
    const QRectF region =
        axis == TReadAxis::X
            ? QRectF(QPointF(zero.x() + a0, zero.y() + c0), QPointF(zero.x() + a1, zero.y() + c1))
            : QRectF(QPointF(zero.x() + c0, zero.y() + a0), QPointF(zero.x() + c1, zero.y() + a1));
    const QImage image = RenderMM(pdf, page, dpi, region);
    const QPointF origin(image.offset().x() / ppm, image.offset().y() / ppm);
    // Pixel access along (a) and across (c) the scale, in page mm.
    const auto darkAt = [&](double alongMM, double acrossMM) {
        const double x = axis == TReadAxis::X ? zero.x() + alongMM : zero.x() + acrossMM;
        const double y = axis == TReadAxis::X ? zero.y() + acrossMM : zero.y() + alongMM;
        const int px = int(std::floor((x - origin.x()) * ppm));
        const int py = int(std::floor((y - origin.y()) * ppm));
        if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
            return 0;
        return Darkness(image.pixel(px, py));
    };
    // The scan line, clear of the base line and within the shortest line.
    const double scan = 0.6 * double(outward);
    const double step = 1.0 / ppm;
    std::vector<TLine> lines;
    double runSum = 0.0, runMoment = 0.0;
    // The loop runs one step past a1 with darkness forced to 0, so a run touching the end is still
    // closed and recorded.
    for (double a = a0; a <= a1 + step; a += step) {
        const int d = a <= a1 ? darkAt(a, scan) : 0;
        if (d >= 64) {
            runSum += d;
            runMoment += d * a;
            continue;
        }
        if (runSum > 0.0) {
            TLine line;
            // Darkness-weighted mean position: pixels at 1.0 and 1.1 mm with darkness 200 and 100
            // give 1.033 mm.
            line.Along = float(runMoment / runSum);
            // How far the line reaches: walk outwards from the scan line until the paper shows.
            double c = std::fabs(scan);
            while (c < double(reach) && darkAt(line.Along, c * double(outward)) >= 64)
                c += step;
            // Measured across from the zero line, in whole pixel steps, and stopping once it
            // reaches about reach.
            line.Length = float(c);
            // Along was relative to zero; adding zero's coordinate makes it page mm.
            line.Along += float(axis == TReadAxis::X ? zero.x() : zero.y());
            lines.push_back(line);
        }
        runSum = runMoment = 0.0;
    }
    return lines;
}

int LongestLine(const std::vector<TLine> &lines)
{
    if (lines.empty())
        return -1;
    // Among equal lengths max_element keeps the first; an empty list gives -1.
    return int(
        std::max_element(lines.begin(), lines.end(),
                         [](const TLine &a, const TLine &b) { return a.Length < b.Length; }) -
        lines.begin());
}

} // namespace SimulatedPrinter
