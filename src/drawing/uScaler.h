#pragma once

// The scale canvas: the one place where millimetres and points become device pixels.
//
// TCustomScaler holds the mapping (resolution, zoom, three kinds of offset) and converts
// coordinates and lengths. TScaleCanvas adds drawing in millimetres on a QPainter and a font
// kept in points whose device size follows the zoom and the device resolution.
//
// Painter ownership: a TScaleCanvas either attaches to a QPainter the caller has already begun
// on a device (a widget's paintEvent, a print job that draws more than the canvas does), or it
// is given the device and begins and ends a painter of its own. In both cases the painter's
// coordinates are taken as device pixels, so the caller must not leave a world transform on
// it (the one exception: a print pass's scale correction, see uPrintGeometry.h). The canvas sets the painter's pen and brush; it never changes render hints (keep
// QPainter::Antialiasing off for pixel-exact rules and frames).

#include <QColor>
#include <QFont>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QBrush;
class QPaintDevice;
class QPainter;
class QPen;

// A point in millimetres.
struct TFloatPoint
{
    float X = 0.0f;
    float Y = 0.0f;
    friend bool operator==(const TFloatPoint &, const TFloatPoint &) = default;
};

TFloatPoint FloatPoint(float x, float y);
// Turns p about the origin by angle degrees; with y pointing down a positive angle turns
// clockwise on the page. Angles beyond one full turn are folded back first.
TFloatPoint RotatePoint(TFloatPoint p, float angle);
TFloatPoint RotatePointAround(TFloatPoint p, TFloatPoint centre, float angle);
float ClampSingle(float value, float min, float max);

// Rounding used by every device conversion: nearest integer, halves to even. Values outside
// the int range (or NaN) are clamped rather than left to undefined conversion.
int RoundHalfEven(double v);
// Rounding of the font model: nearest integer, halves away from zero.
int RoundHalfAway(double v);

enum TScaleTarget : std::uint8_t
{
    stUnit = 0,
    stScreen = 1,
    stPrinter = 2
};

// A device rectangle with GDI-style edges: Right and Bottom are the converted right and bottom
// millimetre edges, not the last covered pixel.
struct TDeviceRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TDeviceRect &, const TDeviceRect &) = default;
};

// What Reset(stPrinter) needs to know of a printer: its resolution in dots per inch and where
// its printable area starts, in device pixels from the paper's left and top edge.
struct TPrinterMetrics
{
    double DpiX = 600.0;
    double DpiY = 600.0;
    int OffsetX = 0;
    int OffsetY = 0;
};

// Qt rasterises glyphs larger than 64 pixels from their outlines at every draw; text on a
// bitmap at printer resolution (a 9-point line at 1200 dpi has 150-pixel glyphs) then costs
// milliseconds per line. Called before the application object is made, this lets Qt cache
// glyphs up to the given size. Does nothing when the environment already says otherwise.
void EnableLargeGlyphCache(int maxPixels = 512);

// The screen's logical resolution (96 when there is no screen).
double ScreenLogicalDpiX();
double ScreenLogicalDpiY();

class TCustomScaler
{
public:
    TCustomScaler();
    virtual ~TCustomScaler();
    TCustomScaler(const TCustomScaler &) = delete;
    TCustomScaler &operator=(const TCustomScaler &) = delete;

    virtual void Recalc();
    virtual void SetZoomFactor(float value);
    virtual void Reset(TScaleTarget target);

    // The printer Reset(stPrinter) reads. A bare scaler has no device: it uses the metrics
    // given with SetPrinterMetrics, else the screen's resolution without offsets.
    virtual TPrinterMetrics PrinterMetrics() const;
    void SetPrinterMetrics(std::optional<TPrinterMetrics> metrics);

    int MMToDeviceX(float x) const;
    int MMToDeviceY(float y) const;
    // Every length uses the vertical factor, also horizontal ones.
    int MMToDeviceSize(float len) const;
    float DeviceToMMX(int px) const;
    float DeviceToMMY(int py) const;
    float DeviceToMMSize(int n) const;
    TDeviceRect MMRectToDevice(float l, float t, float r, float b) const;

    // Derived values.
    int DeviceOffsetX() const { return FDeviceOffsetX; }
    int DeviceOffsetY() const { return FDeviceOffsetY; }
    float MMOffsetX() const { return FMMOffsetX; }
    float MMOffsetY() const { return FMMOffsetY; }
    float FactorX() const { return FFactorX; }
    float FactorY() const { return FFactorY; }

    // Inputs; every setter stores the value and recomputes the derived ones.
    int ScrollX() const { return FScrollX; }
    int ScrollY() const { return FScrollY; }
    float OriginX() const { return FOriginX; }
    float OriginY() const { return FOriginY; }
    float CardOriginX() const { return FCardOriginX; }
    float CardOriginY() const { return FCardOriginY; }
    int DeviceShiftX() const { return FDeviceShiftX; }
    int DeviceShiftY() const { return FDeviceShiftY; }
    float PixelsPerMMX() const { return FPixelsPerMMX; }
    float PixelsPerMMY() const { return FPixelsPerMMY; }
    float ZoomFactor() const { return FZoomFactor; }
    void SetScrollX(int value);
    void SetScrollY(int value);
    void SetOriginX(float value);
    void SetOriginY(float value);
    void SetCardOriginX(float value);
    void SetCardOriginY(float value);
    void SetDeviceShiftX(int value);
    void SetDeviceShiftY(int value);
    void SetPixelsPerMMX(float value);
    void SetPixelsPerMMY(float value);

protected:
    std::optional<TPrinterMetrics> FPrinterMetrics;

private:
    int FDeviceOffsetX = 0;
    int FDeviceOffsetY = 0;
    float FMMOffsetX = 0.0f;
    float FMMOffsetY = 0.0f;
    float FFactorX = 1.0f;
    float FFactorY = 1.0f;
    int FScrollX = 0;
    int FScrollY = 0;
    float FOriginX = 0.0f;
    float FOriginY = 0.0f;
    float FCardOriginX = 0.0f;
    float FCardOriginY = 0.0f;
    int FDeviceShiftX = 0;
    int FDeviceShiftY = 0;
    float FPixelsPerMMY = 1.0f;
    float FPixelsPerMMX = 1.0f;
    float FZoomFactor = 1.0f;
};

class TScaler : public TCustomScaler
{
public:
    using TCustomScaler::TCustomScaler;
};

struct TFontStyles
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    friend bool operator==(const TFontStyles &, const TFontStyles &) = default;
};

// A font in the platform's logical model: a whole-number height in logical pixels (negative
// for a character height, positive for a cell height) at a logical resolution, the screen's
// vertical resolution when the font is made. The size in points is derived from the height.
// Setters report a real change through OnChange.
class TLogicalFont
{
public:
    TLogicalFont();
    explicit TLogicalFont(int pixelsPerInch);
    TLogicalFont(const TLogicalFont &other);
    TLogicalFont &operator=(const TLogicalFont &other) = delete;

    const QString &Name() const { return FName; }
    TFontStyles Styles() const { return FStyles; }
    QColor Color() const { return FColor; }
    int Height() const { return FHeight; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    // Tenths of a degree, counter-clockwise positive; the orientation equals it.
    int Escapement() const { return FEscapement; }
    // size = -nearestAway(height * 72 / resolution)
    int Size() const;

    void SetName(const QString &value);
    void SetStyles(TFontStyles value);
    void SetBold(bool value);
    void SetItalic(bool value);
    void SetUnderline(bool value);
    void SetColor(const QColor &value);
    void SetHeight(int value);
    // height = -nearestAway(size * resolution / 72)
    void SetSize(int points);
    void SetEscapement(int tenths);
    // Takes all data of other (its resolution too) and reports one change.
    void Assign(const TLogicalFont &other);

    std::function<void()> OnChange;

private:
    void Changed();

    QString FName;
    TFontStyles FStyles;
    QColor FColor = Qt::black;
    int FHeight = 0;
    int FPixelsPerInch = 96;
    int FEscapement = 0;
};

// The font as applied to the device: height in device pixels at the device's resolution.
struct TDeviceFont
{
    QString Name;
    TFontStyles Styles;
    QColor Color = Qt::black;
    int Height = 0;
    int Escapement = 0;
    double PixelsPerInch = 96.0;
};

// A program-wide cache of font data. Font engines belong to the application's font database,
// so a cache lets go of its fonts when the installed fonts change and before the application
// object goes, not at static destruction. A cache calls Attach before each use; the first call
// after the application exists ties Clear to it.
class TFontDataCache
{
public:
    virtual ~TFontDataCache() = default;

protected:
    void Attach()
    {
        if (!FAttached)
            AttachToApplication();
    }
    virtual void Clear() = 0;

private:
    void AttachToApplication();
    static void ReleaseAll();

    bool FAttached = false;
};

// Outline fonts by family, style and pixel size, shared by every canvas and the text helper.
// Opening a font is costly (family matching, file loading), so each is made once; the cache
// empties itself when the installed fonts change and when the application object goes away.
QRawFont CachedRawFont(const QString &family, TFontStyles styles, double pixelSize,
                       QFont::HintingPreference hinting);

class TScaleCanvas : public TScaler
{
public:
    // Attaches to a painter that is already active on its device; the painter stays the
    // caller's.
    explicit TScaleCanvas(QPainter *canvas);
    // Begins a painter of its own on device and ends it on destruction.
    explicit TScaleCanvas(QPaintDevice *device);
    ~TScaleCanvas() override;

    void Recalc() override;
    // A canvas on a QPrinter or QPdfWriter knows its printer; SetPrinterMetrics makes any
    // device (a QImage in tests, say) act as a printer with those metrics.
    TPrinterMetrics PrinterMetrics() const override;

    QPainter *DeviceCanvas() const { return FCanvas; }
    QPaintDevice *Device() const;
    // True on a QPrinter or QPdfWriter, or when printer metrics were given.
    bool IsPrinter() const;
    // The vertical resolution fonts are scaled with: the printer's on a printer, otherwise
    // the device's logical resolution (the screen's for widgets and default bitmaps).
    double DeviceResolution() const;

    bool FontTooSmall() const { return FFontTooSmall; }
    const TLogicalFont &LogicalFont() const { return *FLogicalFont; }
    const TDeviceFont &DeviceFont() const { return FDeviceFont; }
    void SetFont(const TLogicalFont &font);
    // The logical font, synchronised from the device font. Every change made on it is
    // applied to the device at once.
    TLogicalFont &GetFont();
    // Turns all following text output by angle degrees (clockwise positive) about its start.
    void SetFontAngle(float angle);

    QPen Pen() const;
    QBrush Brush() const;
    void SetPen(const QPen &pen);
    void SetBrush(const QBrush &brush);
    void SetPenColor(const QColor &color);
    void SetPenStyle(Qt::PenStyle style);
    // Width in device pixels; 0 is the thinnest line of the device (one pixel).
    void SetPenWidthDevice(int width);
    // Width in millimetres: max(0, MMToDeviceSize(mm)).
    void SetPenWidth(float mm);
    void SetBrushColor(const QColor &color);
    // Qt::SolidPattern or Qt::NoBrush.
    void SetBrushStyle(Qt::BrushStyle style);

    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void Line(float x1, float y1, float x2, float y2);
    // Fills with the brush, no outline; the right and bottom edge are excluded.
    void FillRect(float l, float t, float r, float b);
    // Outlines with the pen and fills with the brush; the right and bottom edge are drawn.
    void Rectangle(float l, float t, float r, float b);

    // Text output in device pixels: the string's top-left reference point at (x, y), glyph i
    // placed advances[0] + ... + advances[i-1] pixels along the baseline, the whole line turned
    // by the font's escapement about (x, y). One glyph run, one draw. A solid brush paints the
    // text cell behind it first. Returns whether the device could draw.
    bool TextOutDevice(int x, int y, QStringView text, std::span<const std::int32_t> advances);
    // The outline font of the current device font (pixel size = |device height|).
    QRawFont DeviceRawFont();

protected:
    virtual void FontChanged();

private:
    void Init();
    QPoint DevicePoint(float x, float y) const;

    std::unique_ptr<QPainter> FOwnedPainter;
    bool FFontTooSmall = false;
    QPainter *FCanvas = nullptr;
    std::unique_ptr<TLogicalFont> FLogicalFont;
    TDeviceFont FDeviceFont;
    double FDeviceResolution = 96.0;
    bool FOnPagedDevice = false;
    int FPenX = 0;
    int FPenY = 0;
    QRawFont FDeviceRaw;
    bool FDeviceRawValid = false;
    QString FDeviceRawName;
    TFontStyles FDeviceRawStyles;
    double FDeviceRawPixelSize = -1.0;
};
