/*
 * Converts millimetre coordinates and point-sized fonts into device pixels and draws with them on
 * a QPainter. TCustomScaler keeps a zoom, pixels per millimetre, scroll, origins and a device
 * shift, and derives an offset and a factor per axis in Recalc, which every setter calls.
 * TScaleCanvas builds on it: it owns or borrows a painter, keeps a TLogicalFont whose OnChange
 * rebuilds the device font, and draws lines, rectangles and glyph runs in device pixels. A shared
 * raw font cache, emptied when the font database changes and at application shutdown, serves the
 * fonts that text output uses.
 */
#include "drawing/uScaler.h"

#include <QBrush>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Points and rounding

TFloatPoint FloatPoint(float x, float y)
{
    return TFloatPoint{x, y};
}

TFloatPoint RotatePoint(TFloatPoint p, float angle)
{
    // The angle is folded into -360..360 before the trigonometry, and degrees are converted to
    // radians.
    while (angle > 360.0f)
        angle -= 360.0f;
    while (angle < -360.0f)
        angle += 360.0f;
    const double r = double(angle) * 0.017453292519943295;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return TFloatPoint{float(p.X * c - p.Y * s), float(p.X * s + p.Y * c)};
}

TFloatPoint RotatePointAround(TFloatPoint p, TFloatPoint centre, float angle)
{
    // The point is moved so that centre is the origin, turned, and then moved back.
    const TFloatPoint t = RotatePoint(TFloatPoint{p.X - centre.X, p.Y - centre.Y}, angle);
    return TFloatPoint{t.X + centre.X, t.Y + centre.Y};
}

float ClampSingle(float value, float min, float max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

namespace {
// NaN becomes 0. Other values outside the int range saturate, and values inside it are truncated
// toward zero, so callers round first.
int ClampToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

int ClampToInt(long long v)
{
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
} // namespace

int RoundHalfEven(double v)
{
    // Rounds half up, then moves an exact half that landed on an odd number down by one. For
    // example, 2.5 gives 3, which is odd, so the result is 2; -1.5 gives -1, which is odd, so the
    // result is -2; 3.5 gives 4 and stays.
    double r = std::floor(v + 0.5);
    if (r - v == 0.5 && std::fmod(r, 2.0) != 0.0)
        r -= 1.0;
    return ClampToInt(r);
}

int RoundHalfAway(double v)
{
    return ClampToInt(std::round(v));
}

void EnableLargeGlyphCache(int maxPixels)
{
    // An existing value in the environment wins, so a user setting is never overwritten.
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", QByteArray::number(maxPixels));
}

double ScreenLogicalDpiX()
{
    // Without a QGuiApplication or a primary screen, both resolutions fall back to 96.
    if (qGuiApp)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchX();
    return 96.0;
}

double ScreenLogicalDpiY()
{
    if (qGuiApp)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchY();
    return 96.0;
}

// ---------------------------------------------------------------------------------------------
// TCustomScaler

TCustomScaler::TCustomScaler()
{
    // The qualified call keeps this on the base version while the object is still only a
    // TCustomScaler.
    TCustomScaler::Recalc();
}

TCustomScaler::~TCustomScaler() = default;

void TCustomScaler::Recalc()
{
    // The integer offsets are summed in 64 bits and saturated, so large scroll and shift values
    // cannot overflow.
    FDeviceOffsetX = ClampToInt((long long)FScrollX + FDeviceShiftX);
    FDeviceOffsetY = ClampToInt((long long)FScrollY + FDeviceShiftY);
    FMMOffsetX = FOriginX + FCardOriginX;
    FMMOffsetY = FOriginY + FCardOriginY;
    // The factors are pixels per millimetre times zoom. For example, 4 px/mm at zoom 2 gives 8
    // device pixels per millimetre.
    FFactorX = FPixelsPerMMX * FZoomFactor;
    FFactorY = FPixelsPerMMY * FZoomFactor;
}

void TCustomScaler::SetZoomFactor(float value)
{
    FZoomFactor = value;
    Recalc();
}

void TCustomScaler::Reset(TScaleTarget target)
{
    // Every input is zeroed, and only the resolution, plus the shift for a printer, depends on the
    // target.
    FZoomFactor = 1.0f;
    FScrollX = FScrollY = 0;
    FOriginX = FOriginY = 0.0f;
    FCardOriginX = FCardOriginY = 0.0f;
    FDeviceShiftX = FDeviceShiftY = 0;
    switch (target) {
    case stUnit:
        FPixelsPerMMX = FPixelsPerMMY = 1.0f;
        break;
    case stScreen:
        // The screen case divides dots per inch by 25.4 mm per inch, so 96 dpi gives about 3.78
        // px/mm.
        FPixelsPerMMX = float(ScreenLogicalDpiX() / 25.4);
        FPixelsPerMMY = float(ScreenLogicalDpiY() / 25.4);
        break;
    case stPrinter: {
        // Calls the virtual PrinterMetrics, so a TScaleCanvas gives its device's dpi and
        // printable-area offset here.
        const TPrinterMetrics printer = PrinterMetrics();
        FPixelsPerMMX = float(printer.DpiX / 25.4);
        FPixelsPerMMY = float(printer.DpiY / 25.4);
        FDeviceShiftX = printer.OffsetX;
        FDeviceShiftY = printer.OffsetY;
        break;
    }
    }
    Recalc();
}

TPrinterMetrics TCustomScaler::PrinterMetrics() const
{
    if (FPrinterMetrics)
        return *FPrinterMetrics;
    // With no stored metrics, this uses the screen resolution and zero offsets.
    return TPrinterMetrics{ScreenLogicalDpiX(), ScreenLogicalDpiY(), 0, 0};
}

void TCustomScaler::SetPrinterMetrics(std::optional<TPrinterMetrics> metrics)
{
    FPrinterMetrics = metrics;
    // Recalc does not read the printer metrics, so they take effect at the next Reset(stPrinter).
    Recalc();
}

int TCustomScaler::MMToDeviceX(float x) const
{
    // Rounds in millimetre space first, then subtracts the integer device offset. For example,
    // with origin 5, factor 8 and scroll 20, x = 10 gives (10 + 5) * 8 = 120, then 120 - 20 = 100.
    const int px = RoundHalfEven((double(x) + double(FMMOffsetX)) * double(FFactorX));
    // The subtraction is done in 64 bits and saturated, like Recalc's sums.
    return ClampToInt((long long)px - FDeviceOffsetX);
}

int TCustomScaler::MMToDeviceY(float y) const
{
    const int py = RoundHalfEven((double(y) + double(FMMOffsetY)) * double(FFactorY));
    return ClampToInt((long long)py - FDeviceOffsetY);
}

int TCustomScaler::MMToDeviceSize(float len) const
{
    // Sizes use only the zoomed vertical factor and no offsets.
    return RoundHalfEven(double(len) * double(FFactorY));
}

float TCustomScaler::DeviceToMMX(int px) const
{
    // Inverts MMToDeviceX without rounding, so a round trip returns the millimetre value only to
    // within half a device pixel.
    return float((double(px) + FDeviceOffsetX) / double(FFactorX) - double(FMMOffsetX));
}

float TCustomScaler::DeviceToMMY(int py) const
{
    return float((double(py) + FDeviceOffsetY) / double(FFactorY) - double(FMMOffsetY));
}

float TCustomScaler::DeviceToMMSize(int n) const
{
    return float(double(n) / double(FFactorY));
}

TDeviceRect TCustomScaler::MMRectToDevice(float l, float t, float r, float b) const
{
    // Each corner is converted on its own and not reordered, so a reversed rectangle stays
    // reversed.
    return TDeviceRect{MMToDeviceX(l), MMToDeviceY(t), MMToDeviceX(r), MMToDeviceY(b)};
}

void TCustomScaler::SetScrollX(int value)
{
    FScrollX = value;
    Recalc();
}

void TCustomScaler::SetScrollY(int value)
{
    FScrollY = value;
    Recalc();
}

void TCustomScaler::SetOriginX(float value)
{
    FOriginX = value;
    Recalc();
}

void TCustomScaler::SetOriginY(float value)
{
    FOriginY = value;
    Recalc();
}

void TCustomScaler::SetCardOriginX(float value)
{
    FCardOriginX = value;
    Recalc();
}

void TCustomScaler::SetCardOriginY(float value)
{
    FCardOriginY = value;
    Recalc();
}

void TCustomScaler::SetDeviceShiftX(int value)
{
    FDeviceShiftX = value;
    Recalc();
}

void TCustomScaler::SetDeviceShiftY(int value)
{
    FDeviceShiftY = value;
    Recalc();
}

void TCustomScaler::SetPixelsPerMMX(float value)
{
    FPixelsPerMMX = value;
    Recalc();
}

void TCustomScaler::SetPixelsPerMMY(float value)
{
    FPixelsPerMMY = value;
    Recalc();
}

// ---------------------------------------------------------------------------------------------
// TLogicalFont

TLogicalFont::TLogicalFont() : TLogicalFont(RoundHalfAway(ScreenLogicalDpiY())) {}

TLogicalFont::TLogicalFont(int pixelsPerInch)
    : FPixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96)
{
}

TLogicalFont::TLogicalFont(const TLogicalFont &other)
    : FName(other.FName), FStyles(other.FStyles), FColor(other.FColor), FHeight(other.FHeight),
      FPixelsPerInch(other.FPixelsPerInch), FEscapement(other.FEscapement)
{
}

int TLogicalFont::Size() const
{
    // Converts logical pixels to points. For example, a height of -16 at 96 ppi gives -round(-16 *
    // 72 / 96) = 12 points.
    return -RoundHalfAway(double(FHeight) * 72.0 / FPixelsPerInch);
}

// Each setter returns early on an equal value, so OnChange fires only on a real change.
void TLogicalFont::SetName(const QString &value)
{
    if (FName == value)
        return;
    FName = value;
    Changed();
}

void TLogicalFont::SetStyles(TFontStyles value)
{
    if (FStyles == value)
        return;
    FStyles = value;
    Changed();
}

void TLogicalFont::SetBold(bool value)
{
    // Goes through SetStyles so that toggling one flag to its current value reports nothing.
    TFontStyles s = FStyles;
    s.Bold = value;
    SetStyles(s);
}

void TLogicalFont::SetItalic(bool value)
{
    TFontStyles s = FStyles;
    s.Italic = value;
    SetStyles(s);
}

void TLogicalFont::SetUnderline(bool value)
{
    TFontStyles s = FStyles;
    s.Underline = value;
    SetStyles(s);
}

void TLogicalFont::SetColor(const QColor &value)
{
    if (FColor == value)
        return;
    FColor = value;
    Changed();
}

void TLogicalFont::SetHeight(int value)
{
    if (FHeight == value)
        return;
    FHeight = value;
    Changed();
}

void TLogicalFont::SetSize(int points)
{
    // For example, 10 points at 120 ppi gives -round(16.67) = -17, a negative character height.
    SetHeight(-RoundHalfAway(double(points) * FPixelsPerInch / 72.0));
}

void TLogicalFont::SetEscapement(int tenths)
{
    if (FEscapement == tenths)
        return;
    FEscapement = tenths;
    Changed();
}

void TLogicalFont::Assign(const TLogicalFont &other)
{
    // Assigning to itself returns early, so it neither copies nor fires. Any other call fires
    // once, even if nothing differed. OnChange itself is not copied.
    if (&other == this)
        return;
    FName = other.FName;
    FStyles = other.FStyles;
    FColor = other.FColor;
    FHeight = other.FHeight;
    FPixelsPerInch = other.FPixelsPerInch;
    FEscapement = other.FEscapement;
    Changed();
}

void TLogicalFont::Changed()
{
    if (OnChange)
        OnChange();
}

// ---------------------------------------------------------------------------------------------
// Raw font cache

namespace {
struct TRawFontKey
{
    QString Family;
    int Flags = 0;
    // The size is rounded to 1/64 pixel, so 12.3 px gives the key 787 and nearby fractional sizes
    // share an entry.
    qint64 Size64 = 0; // pixel size in 1/64 pixel
    int Hinting = 0;
    friend bool operator==(const TRawFontKey &, const TRawFontKey &) = default;
};

size_t qHash(const TRawFontKey &key, size_t seed = 0)
{
    // Underline is not part of the key, because TextOutDevice draws it separately from the glyphs.
    return qHashMulti(seed, key.Family, key.Flags, key.Size64, key.Hinting);
}

class TRawFontCache : public TFontDataCache
{
public:
    // A function-local static is built on first use, and calls to Get then share its map.
    static TRawFontCache &Instance()
    {
        static TRawFontCache cache;
        return cache;
    }

    QRawFont Get(const QString &family, TFontStyles styles, double pixelSize,
                 QFont::HintingPreference hinting)
    {
        // Attach runs on every call, so the first Get made after the application exists hooks the
        // cache up.
        Attach();
        // The key encodes bold as bit 1 and italic as bit 2.
        const TRawFontKey key{family, (styles.Bold ? 1 : 0) | (styles.Italic ? 2 : 0),
                              qint64(std::llround(pixelSize * 64.0)), int(hinting)};
        if (auto it = FFonts.constFind(key); it != FFonts.constEnd())
            return *it;
        // Zooming walks through many sizes; a full cache starts again rather than grow.
        if (FFonts.size() >= 512)
            FFonts.clear();
        QFont font(family);
        font.setBold(styles.Bold);
        font.setItalic(styles.Italic);
        // The font is matched at a whole pixel size of at least 1, then set to the exact
        // fractional size. For example, 12.3 is opened at 12 and then set to 12.3.
        const int whole = std::max(1, int(std::lround(pixelSize)));
        font.setPixelSize(whole);
        font.setHintingPreference(hinting);
        QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid() && double(whole) != pixelSize)
            raw.setPixelSize(pixelSize);
        // Invalid fonts are stored as well, so a family that does not match is not looked up again
        // until the cache clears.
        FFonts.insert(key, raw);
        return raw;
    }

private:
    void Clear() override { FFonts.clear(); }

    QHash<TRawFontKey, QRawFont> FFonts;
};

std::vector<TFontDataCache *> &attachedFontCaches()
{
    // These are the caches that the post routine must clear before the application object goes
    // away.
    static std::vector<TFontDataCache *> caches;
    return caches;
}
} // namespace

void TFontDataCache::AttachToApplication()
{
    // Without an application, FAttached stays false, so the next Attach tries again.
    if (!qGuiApp)
        return;
    FAttached = true;
    // The caches are program-wide statics: they outlive the application and its connection.
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [this] { Clear(); });
    std::vector<TFontDataCache *> &caches = attachedFontCaches();
    // The post routine is added only when the list is empty. This happens on the first attach, and
    // again after ReleaseAll has emptied the list for a later application.
    if (caches.empty())
        qAddPostRoutine(&TFontDataCache::ReleaseAll);
    caches.push_back(this);
}

void TFontDataCache::ReleaseAll()
{
    // std::exchange leaves the list empty before the loop, and resetting FAttached lets each cache
    // attach anew under a later application.
    for (TFontDataCache *cache : std::exchange(attachedFontCaches(), {})) {
        cache->Clear();
        cache->FAttached = false;
    }
}

QRawFont CachedRawFont(const QString &family, TFontStyles styles, double pixelSize,
                       QFont::HintingPreference hinting)
{
    return TRawFontCache::Instance().Get(family, styles, pixelSize, hinting);
}

// ---------------------------------------------------------------------------------------------
// TScaleCanvas

TScaleCanvas::TScaleCanvas(QPainter *canvas) : FCanvas(canvas)
{
    Init();
}

// FOwnedPainter is declared before FCanvas, so it already exists when FCanvas takes its pointer.
TScaleCanvas::TScaleCanvas(QPaintDevice *device)
    : FOwnedPainter(std::make_unique<QPainter>(device)), FCanvas(FOwnedPainter.get())
{
    Init();
}

TScaleCanvas::~TScaleCanvas()
{
    // Only a painter made here is ended, and a borrowed painter is left to its owner.
    if (FOwnedPainter && FOwnedPainter->isActive())
        FOwnedPainter->end();
}

void TScaleCanvas::Init()
{
    if (QPaintDevice *device = Device()) {
        // A device reporting no resolution is treated as 96 dpi.
        FDeviceResolution = device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
        FOnPagedDevice = dynamic_cast<QPagedPaintDevice *>(device) != nullptr;
    }
    FLogicalFont = std::make_unique<TLogicalFont>();
    // The logical font starts from the painter's current font, or from a default QFont when there
    // is no painter.
    const QFont current = FCanvas ? FCanvas->font() : QFont();
    FLogicalFont->SetName(current.family());
    FLogicalFont->SetStyles(TFontStyles{current.bold(), current.italic(), current.underline()});
    // A pixel-sized font is scaled from device resolution to logical resolution. For example, 20
    // px at 300 dpi with 96 ppi gives -round(6.4) = -6. A point-sized font converts directly, so
    // 12 pt gives -16.
    if (current.pixelSize() > 0)
        FLogicalFont->SetHeight(-RoundHalfAway(
            current.pixelSize() * double(FLogicalFont->PixelsPerInch()) / DeviceResolution()));
    else
        FLogicalFont->SetHeight(
            -RoundHalfAway(current.pointSizeF() * FLogicalFont->PixelsPerInch() / 72.0));
    // The handler is attached only after the initial setters, so FontChanged first runs from the
    // Reset call's Recalc.
    FLogicalFont->OnChange = [this] { FontChanged(); };
    Reset(stUnit);
}

QPaintDevice *TScaleCanvas::Device() const
{
    return FCanvas ? FCanvas->device() : nullptr;
}

bool TScaleCanvas::IsPrinter() const
{
    // The same metrics that make any device act as a printer also count as printer here.
    return FOnPagedDevice || FPrinterMetrics.has_value();
}

double TScaleCanvas::DeviceResolution() const
{
    // Printer metrics take priority over the resolution read from the device.
    return FPrinterMetrics ? FPrinterMetrics->DpiY : FDeviceResolution;
}

TPrinterMetrics TScaleCanvas::PrinterMetrics() const
{
    if (FPrinterMetrics)
        return *FPrinterMetrics;
    QPaintDevice *device = Device();
    if (!device)
        return TCustomScaler::PrinterMetrics();
    TPrinterMetrics metrics{double(device->logicalDpiX()), double(device->logicalDpiY()), 0, 0};
    // The painter on a printer starts at the printable area (unless the printer is in full-page
    // mode, where the page layout has no margins); the shift puts millimetre 0 at the paper's
    // edge.
    if (auto *paged = dynamic_cast<QPagedPaintDevice *>(device)) {
        const QPageLayout layout = paged->pageLayout();
        if (layout.mode() != QPageLayout::FullPageMode) {
            const QPoint offset = layout.paintRectPixels(device->logicalDpiX()).topLeft();
            metrics.OffsetX = offset.x();
            metrics.OffsetY = offset.y();
        }
    }
    return metrics;
}

void TScaleCanvas::Recalc()
{
    TScaler::Recalc();
    // Skips the font until Init has made it. After that, every mapping change such as zoom also
    // rescales the device font.
    if (FLogicalFont)
        FontChanged();
}

void TScaleCanvas::FontChanged()
{
    const TLogicalFont &font = *FLogicalFont;
    FDeviceFont.Name = font.Name();
    FDeviceFont.Styles = font.Styles();
    FDeviceFont.Color = font.Color();
    FDeviceFont.Escapement = font.Escapement();
    FDeviceFont.PixelsPerInch = DeviceResolution();
    // Keeps the sign and truncates. For example, -16 at 96 ppi, zoom 1 and 600 dpi gives -100,
    // while zoom 0.01 on a 96 dpi device gives trunc(-0.16) = 0.
    FDeviceFont.Height = ClampToInt(std::trunc(double(font.Height()) * double(ZoomFactor()) *
                                               FDeviceFont.PixelsPerInch / font.PixelsPerInch()));
    // A height of 0 makes TextOutDevice refuse to draw.
    FFontTooSmall = FDeviceFont.Height == 0;
}

void TScaleCanvas::SetFont(const TLogicalFont &font)
{
    FLogicalFont->Assign(font);
}

TLogicalFont &TScaleCanvas::GetFont()
{
    TLogicalFont &font = *FLogicalFont;
    if (FDeviceFont.Name != font.Name())
        font.SetName(FDeviceFont.Name);
    if (!(FDeviceFont.Styles == font.Styles()))
        font.SetStyles(FDeviceFont.Styles);
    const double res = FDeviceFont.PixelsPerInch;
    // Recomputes the device height from the logical height. Only a disagreement leads to
    // back-converting the device height, for example -100 at 600 dpi and zoom 1 giving -16 at 96
    // ppi.
    const int expected = ClampToInt(
        std::trunc(double(font.Height()) * double(ZoomFactor()) * res / font.PixelsPerInch()));
    // A zero zoom or resolution would divide by zero, so then the height is left alone.
    if (expected != FDeviceFont.Height && ZoomFactor() != 0.0f && res > 0)
        font.SetHeight(ClampToInt(std::trunc(double(FDeviceFont.Height) / double(ZoomFactor()) /
                                             res * font.PixelsPerInch())));
    return font;
}

void TScaleCanvas::SetFontAngle(float angle)
{
    // Clockwise degrees become counter-clockwise tenths, so 30 becomes -300.
    const int r = RoundHalfEven(-double(angle) * 10.0);
    if (FLogicalFont->Escapement() == r)
        return;
    // Setting the escapement fires OnChange, which refreshes the device font's escapement.
    FLogicalFont->SetEscapement(r);
}

QPen TScaleCanvas::Pen() const
{
    return FCanvas ? FCanvas->pen() : QPen();
}

QBrush TScaleCanvas::Brush() const
{
    return FCanvas ? FCanvas->brush() : QBrush();
}

void TScaleCanvas::SetPen(const QPen &pen)
{
    if (FCanvas)
        FCanvas->setPen(pen);
}

void TScaleCanvas::SetBrush(const QBrush &brush)
{
    if (FCanvas)
        FCanvas->setBrush(brush);
}

void TScaleCanvas::SetPenColor(const QColor &color)
{
    QPen pen = Pen();
    pen.setColor(color);
    SetPen(pen);
}

void TScaleCanvas::SetPenStyle(Qt::PenStyle style)
{
    QPen pen = Pen();
    pen.setStyle(style);
    SetPen(pen);
}

void TScaleCanvas::SetPenWidthDevice(int width)
{
    QPen pen = Pen();
    // Qt's width 0 is the cosmetic one-pixel pen, as wanted.
    pen.setWidth(std::max(0, width));
    // Miter joins keep rectangle corners square.
    pen.setJoinStyle(Qt::MiterJoin);
    SetPen(pen);
}

void TScaleCanvas::SetPenWidth(float mm)
{
    // For example, 0.2 mm at 600 dpi (about 23.62 px/mm) gives 4.72, which rounds to 5 pixels.
    SetPenWidthDevice(std::max(0, MMToDeviceSize(mm)));
}

void TScaleCanvas::SetBrushColor(const QColor &color)
{
    QBrush brush = Brush();
    brush.setColor(color);
    SetBrush(brush);
}

void TScaleCanvas::SetBrushStyle(Qt::BrushStyle style)
{
    QBrush brush = Brush();
    brush.setStyle(style);
    SetBrush(brush);
}

QPoint TScaleCanvas::DevicePoint(float x, float y) const
{
    return QPoint(MMToDeviceX(x), MMToDeviceY(y));
}

void TScaleCanvas::MoveTo(float x, float y)
{
    // The pen position is stored in device pixels, so later scroll or zoom changes do not move it.
    const QPoint p = DevicePoint(x, y);
    FPenX = p.x();
    FPenY = p.y();
}

void TScaleCanvas::LineTo(float x, float y)
{
    const QPoint p = DevicePoint(x, y);
    if (FCanvas)
        FCanvas->drawLine(QPoint(FPenX, FPenY), p);
    // The position advances even without a painter, so a later LineTo still starts from here.
    FPenX = p.x();
    FPenY = p.y();
}

void TScaleCanvas::Line(float x1, float y1, float x2, float y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TScaleCanvas::FillRect(float l, float t, float r, float b)
{
    if (!FCanvas)
        return;
    const TDeviceRect d = MMRectToDevice(l, t, r, b);
    const QBrush brush = FCanvas->brush();
    // Rectangles are not reordered here, so a reversed or empty one draws nothing, as does a
    // NoBrush brush.
    if (brush.style() == Qt::NoBrush || d.Right <= d.Left || d.Bottom <= d.Top)
        return;
    // The width is Right - Left, so the Right column is left out. For example, Left 10 and Right
    // 20 fill columns 10 to 19.
    FCanvas->fillRect(QRect(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top), brush);
}

void TScaleCanvas::Rectangle(float l, float t, float r, float b)
{
    if (!FCanvas)
        return;
    TDeviceRect d = MMRectToDevice(l, t, r, b);
    // The edges are normalised so that a reversed rectangle still draws.
    if (d.Right < d.Left)
        std::swap(d.Left, d.Right);
    if (d.Bottom < d.Top)
        std::swap(d.Top, d.Bottom);
    // Without a pen only the inside is filled, like a rectangle whose outline is not drawn.
    if (FCanvas->pen().style() == Qt::NoPen) {
        if (FCanvas->brush().style() != Qt::NoBrush && d.Right > d.Left && d.Bottom > d.Top)
            FCanvas->fillRect(QRect(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top),
                              FCanvas->brush());
        return;
    }
    // Qt strokes a QRect of width w over w + 1 pixels: columns Left .. Right inclusive.
    FCanvas->drawRect(QRect(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top));
}

QRawFont TScaleCanvas::DeviceRawFont()
{
    // A negative height is a character height and is used as the em size directly.
    double pixelSize = std::abs(double(FDeviceFont.Height));
    if (FDeviceFont.Height > 0) {
        // A positive height is the cell height (ascent + descent), not the em.
        const QRawFont probe =
            CachedRawFont(FDeviceFont.Name, FDeviceFont.Styles, 100.0, QFont::PreferNoHinting);
        const double cell = probe.ascent() + probe.descent();
        if (cell > 0)
            pixelSize = FDeviceFont.Height * 100.0 / cell;
    }
    // Fetches from the shared cache only when name, styles or size changed since the last call.
    if (!FDeviceRawValid || FDeviceRawPixelSize != pixelSize ||
        FDeviceRawName != FDeviceFont.Name || !(FDeviceRawStyles == FDeviceFont.Styles)) {
        // Vertical hinting keeps small text crisp on screen without moving anything sideways,
        // so the glyphs stay where the advances put them.
        FDeviceRaw = CachedRawFont(FDeviceFont.Name, FDeviceFont.Styles, pixelSize,
                                   QFont::PreferVerticalHinting);
        FDeviceRawName = FDeviceFont.Name;
        FDeviceRawStyles = FDeviceFont.Styles;
        FDeviceRawPixelSize = pixelSize;
        FDeviceRawValid = true;
    }
    return FDeviceRaw;
}

bool TScaleCanvas::TextOutDevice(int x, int y, QStringView text,
                                 std::span<const std::int32_t> advances)
{
    // Empty text reports success even without a painter.
    if (text.isEmpty())
        return true;
    if (!FCanvas || !FCanvas->isActive() || FDeviceFont.Height == 0)
        return false;
    const QRawFont raw = DeviceRawFont();
    if (!raw.isValid())
        return false;

    QList<quint32> glyphs = raw.glyphIndexesForString(text.toString());
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    // The ascent is rounded so the baseline falls on a whole pixel below the top y.
    const double ascent = std::round(raw.ascent());
    long long pen = 0;
    // Glyph i is placed at the sum of the earlier advances, and glyphs beyond the advances array
    // all sit at the last sum. The final sum also sets the width of the cell and underline.
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        positions.append(QPointF(double(pen), 0.0));
        if (size_t(i) < advances.size())
            pen += advances[size_t(i)];
    }

    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);

    // save and restore undo the translation, the rotation and the pen set below.
    FCanvas->save();
    FCanvas->translate(x, y);
    if (FDeviceFont.Escapement != 0)
        FCanvas->rotate(-FDeviceFont.Escapement / 10.0);
    const QBrush brush = FCanvas->brush();
    if (brush.style() != Qt::NoBrush) {
        const double cell = ascent + std::round(raw.descent());
        FCanvas->fillRect(QRectF(0, 0, double(pen), cell), brush);
    }
    FCanvas->setPen(QPen(FDeviceFont.Color));
    FCanvas->drawGlyphRun(QPointF(0, ascent), run);
    if (FDeviceFont.Styles.Underline) {
        // Drawn here rather than by the glyph run, which leaves it out on some engines; it
        // spans the advances, as the cell does.
        const double thickness = std::max(1.0, std::round(raw.lineThickness()));
        // The underline sits at least one pixel below the baseline and is at least one pixel
        // thick.
        const double below = std::max(1.0, std::round(raw.underlinePosition()));
        FCanvas->fillRect(QRectF(0, ascent + below, double(pen), thickness), FDeviceFont.Color);
    }
    FCanvas->restore();
    return true;
}
