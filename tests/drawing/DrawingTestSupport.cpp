/*
 * Builds white RGB32 bitmaps with a chosen resolution and 96-dpi logical fonts for tests, then
 * reads the drawn pixels back as an ink bounding box, colour counts and horizontal ink bands. Ink
 * is any pixel whose grey value is below a threshold, so anti-aliased edges count only when dark
 * enough. An optional PNG dump lets a person look at a failing image.
 */
#include "DrawingTestSupport.h"

#include <QDir>

namespace DrawingTest {

QImage WhiteImage(int width, int height, double dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    // QImage keeps resolution in dots per metre: 96 dpi / 0.0254 m = 3779.5, rounded to 3780.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

TLogicalFont Font(const QString &name, int points, TFontStyles styles)
{
    TLogicalFont font(96);
    font.SetName(name);
    font.SetSize(points);
    font.SetStyles(styles);
    return font;
}

bool IsInk(QRgb pixel, int threshold)
{
    return qGray(pixel) < threshold;
}

QRect InkBounds(const QImage &image, int threshold)
{
    // Start outside the image so the first ink pixel sets every edge; right stays -1 when no pixel
    // is ink.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a scan line as QRgb needs 32 bits per pixel, which WhiteImage's format has.
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!IsInk(row[x], threshold))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // QRect built from two points includes both, so width is right - left + 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int CountColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return n;
}

int CountNonWhite(const QImage &image)
{
    return image.width() * image.height() - CountColour(image, qRgb(255, 255, 255));
}

QList<QPair<int, int>> InkBands(const QImage &image, int threshold)
{
    QList<QPair<int, int>> bands;
    int start = -1;
    // y runs one row past the image so that a band reaching the bottom row is still closed and
    // appended.
    for (int y = 0; y <= image.height(); ++y) {
        bool ink = false;
        if (y < image.height()) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = IsInk(row[x], threshold);
        }
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            bands.append({start, y - 1});
            start = -1;
        }
    }
    return bands;
}

void MaybeSave(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZETTARO_TEST_PNG_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace DrawingTest
