/*
 * Builds documents, layouts and figures for rendering tests, and measures where ink lands.
 * MakeDocument gives a card with its text fields filled. ResetLayout empties all four element
 * lists and sets the design size, so figures from Text, Line and Picture can then be added. TSheet
 * is a white A4 image at a chosen dpi, and PrinterCanvas wraps it in a scale canvas with printer
 * metrics. InkMM returns, in millimetres, the bounding box of the pixels darker than a threshold.
 */
#include "RenderTestSupport.h"

#include "images/DIBLib.h"
#include "model/uDocument.h"
#include "model/uFigure.h"
#include "model/uKartenlayout.h"

#include <climits>
#include <cmath>

namespace RenderTest {

std::unique_ptr<TDocument> MakeDocument()
{
    auto document = std::make_unique<TDocument>();
    document->Clear();
    document->SetTitel(QStringLiteral("Dr."));
    document->SetName(QStringLiteral("Erika Mustermann"));
    document->SetBeruf({QStringLiteral("Ingenieurin")});
    document->SetAdresse({QStringLiteral("Hauptstr. 1"), QStringLiteral("12345 Musterstadt")});
    document->SetTelefonFax({QStringLiteral("Tel. 01234 5678")});
    document->SetBackText1({QStringLiteral("Rueckseite")});
    document->SetBackText2({QStringLiteral("Zweiter Text")});
    document->SetKlappTextInnen({QStringLiteral("Innen")});
    document->SetKlappTextAussen({QStringLiteral("Aussen")});
    document->SetKartentyp(0);
    document->SetMitRueckseite(false);
    return document;
}

TKartenlayout &ResetLayout(TDocument &document, float designWidth, float designHeight)
{
    // A reference to the document's own layout, so figures added through it go into the document.
    TKartenlayout &layout = document.Kartenlayout();
    layout.Elements.Clear();
    layout.BackElements.Clear();
    layout.KlappElements.Clear();
    layout.BackKlappElements.Clear();
    layout.DesignWidth = designWidth;
    layout.DesignHeight = designHeight;
    return layout;
}

std::unique_ptr<TFigure> Text(const QString &field, float l, float t, float r, float b, int points,
                              quint8 halign, quint8 valign)
{
    auto figure = std::make_unique<TTextFigure>();
    figure->DataFields = {field};
    figure->Left = l;
    figure->Top = t;
    figure->Right = r;
    figure->Bottom = b;
    figure->Font.Size = points;
    figure->HAlign = halign;
    figure->VAlign = valign;
    return figure;
}

std::unique_ptr<TFigure> Line(float l, float t, float r, float b, float width)
{
    auto figure = std::make_unique<TLineFigure>();
    figure->Left = l;
    figure->Top = t;
    figure->Right = r;
    figure->Bottom = b;
    figure->Width = width;
    return figure;
}

std::unique_ptr<TFigure> Picture(float l, float t, float r, float b, quint8 halign, quint8 valign,
                                 bool watermark)
{
    auto figure = std::make_unique<TPictureFigure>();
    figure->Left = l;
    figure->Top = t;
    figure->Right = r;
    figure->Bottom = b;
    figure->HAlign = halign;
    figure->VAlign = valign;
    figure->Watermark = watermark;
    return figure;
}

void SetLogo(TDocument &document, int width, int height, QColor colour, bool back)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    (back ? document.LogoRueckseite() : document.Logo()).SetHandle(DIBLib::ImageToDIB(image));
}

TSheet::TSheet(double dpi) : Dpi(dpi)
{
    // Converts A4's 210 × 297 mm to pixels. At 300 dpi, 210 × 300 / 25.4 = 2480.3 rounds to 2480,
    // and 297 mm gives 3508.
    Image = QImage(int(std::lround(210.0 * dpi / 25.4)), int(std::lround(297.0 * dpi / 25.4)),
                   QImage::Format_RGB32);
    // One inch is 0.0254 m, so 300 dpi gives 11811 dots per metre.
    const int dpm = int(std::lround(dpi / 0.0254));
    Image.setDotsPerMeterX(dpm);
    Image.setDotsPerMeterY(dpm);
    Image.fill(Qt::white);
}

QRect TSheet::MMRect(QRectF mm) const
{
    const double f = PxPerMM();
    // floor and ceil cover every pixel the rectangle touches, and one more pixel on each side is
    // added. At 10 px/mm, a left edge of 10 mm gives pixel 99.
    return QRect(QPoint(int(std::floor(mm.left() * f)) - 1, int(std::floor(mm.top() * f)) - 1),
                 QPoint(int(std::ceil(mm.right() * f)) + 1, int(std::ceil(mm.bottom() * f)) + 1));
}

QRectF TSheet::InkMM(QRectF areaMM, int threshold) const
{
    return RenderTest::InkMM(Image, PxPerMM(), areaMM, threshold);
}

QRectF InkMM(const QImage &image, double pxPerMM, QRectF areaMM, int threshold)
{
    QRect area = image.rect();
    // A null area means the whole image. Any other area is turned into pixels and clipped to the
    // image.
    if (!areaMM.isNull())
        area = QRect(QPoint(int(std::floor(areaMM.left() * pxPerMM)),
                            int(std::floor(areaMM.top() * pxPerMM))),
                     QPoint(int(std::ceil(areaMM.right() * pxPerMM)),
                            int(std::ceil(areaMM.bottom() * pxPerMM))))
                   .intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Reading each row as QRgb requires a 32-bit image, such as the RGB32 image a TSheet
        // holds.
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // A pixel whose grey level reaches the threshold counts as paper, not ink.
            if (qGray(row[x]) >= threshold)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right stays -1 when no pixel was dark, and the result is then an empty rectangle.
    if (right < 0)
        return {};
    // The +1 makes the box cover the whole last pixel: ink in pixels 10 to 19 at 10 px/mm gives
    // 1.0 to 2.0 mm.
    return QRectF(QPointF(left / pxPerMM, top / pxPerMM),
                  QPointF((right + 1) / pxPerMM, (bottom + 1) / pxPerMM));
}

std::unique_ptr<TScaleCanvas> PrinterCanvas(TSheet &sheet, float offsetX, float offsetY)
{
    // The canvas paints straight into the sheet's image, which must outlive the canvas.
    auto canvas = std::make_unique<TScaleCanvas>(static_cast<QPaintDevice *>(&sheet.Image));
    // The sheet's dpi is used for both axes, with zero offsets in the metrics. The position is
    // then moved by the origin set below.
    canvas->SetPrinterMetrics(TPrinterMetrics{sheet.Dpi, sheet.Dpi, 0, 0});
    canvas->Reset(stPrinter);
    canvas->SetOriginX(offsetX);
    canvas->SetOriginY(offsetY);
    return canvas;
}

} // namespace RenderTest
