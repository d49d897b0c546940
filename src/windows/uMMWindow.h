#pragma once

// The millimetre preview control: shows a drawing made in millimetres, true to scale at a zoom
// factor between 0.1 and 3.0 (1.0 is true size on the screen).
//
// It knows two rectangles in millimetres: the template, the thing drawn (its top-left corner
// is millimetre (0, 0) of ScaleCanvas()), and the world, the area that can be scrolled, in
// which the template is centred. A world larger than the control at the current zoom gets
// scroll bars; a smaller one is centred in the control. The control does not know what it
// shows: its owner draws in OnPaint on ScaleCanvas(), which is already set up with the zoom and
// the scroll position (Reset(stScreen), ScrollX/ScrollY, DeviceShiftX/DeviceShiftY).
//
// Painting goes through a back buffer as large as the screen the control is on, made once per
// screen: the update rectangle is filled with Color(), OnPaint draws into the buffer (clipped
// to that rectangle) and the rectangle is copied to the window. Scrolling moves the pixels
// already drawn and repaints only the uncovered strip.
//
// Device pixels: on a screen scaled by a device pixel ratio (1.25, 1.5, 2 ...) the buffer has
// the screen's device pixels and carries the ratio, ScaleCanvas() maps millimetres to those
// device pixels, and the buffer is copied to the window without any scaling. Everything the
// control counts in pixels (client extent, scroll positions and ranges, the fitting margin,
// the line and page steps) is therefore in device pixels; the fixed pixel amounts (15, 20,
// 60) are logical pixels and are multiplied by the ratio. At ratio 1 both are the same.
//
// Mouse: Ctrl + wheel zooms by 1.2 per notch (towards the user zooms in); the plain wheel
// scrolls the vertical bar by one line (20 logical pixels) per notch.

#include "drawing/uScaler.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QScreen;

class TMMWindow : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum TFitMode : std::uint8_t
    {
        fmFree = 0,       // the user's zoom stays when the control is resized
        fmFitTemplate = 1 // the template is fitted again when the control is resized
    };

    static constexpr float MinZoom = 0.1f;
    static constexpr float MaxZoom = 3.0f;
    static constexpr int LineStep = 20;  // pixels of one line step
    static constexpr int FitMargin = 15; // pixels to spare on each side in FitTemplate
    static constexpr float WheelZoomStep = 1.2f;

    using TNotifyEvent = std::function<void(TMMWindow &sender)>;

    explicit TMMWindow(QWidget *parent = nullptr);
    ~TMMWindow() override;

    // The canvas the owner draws on inside OnPaint. A new one replaces it when the back buffer
    // is made again (a control larger than the screen, another screen resolution): ask for it
    // each time rather than keeping the reference.
    TScaleCanvas &ScaleCanvas() { return *FScaleCanvas; }
    const TScaleCanvas &ScaleCanvas() const { return *FScaleCanvas; }

    float TemplateWidth() const { return FTemplateWidth; }
    float TemplateHeight() const { return FTemplateHeight; }
    float WorldWidth() const { return FWorldWidth; }
    float WorldHeight() const { return FWorldHeight; }
    // Each stores the value (mm), then UpdateScrollBars(true): the view is centred again.
    void SetTemplateWidth(float value);
    void SetTemplateHeight(float value);
    void SetWorldWidth(float value);
    void SetWorldHeight(float value);

    float GetZoom() const;
    // ZoomAroundCentre(z).
    void SetZoom(float z);
    // Sets the zoom (clamped to 0.1 ... 3.0) and brings the template point (cx, cy) mm to the
    // control's centre as far as the scroll ranges allow; a world that fits stays centred.
    // Enters fmFree and raises OnScroll. The control is painted once, afterwards.
    void ZoomTo(float z, float cx, float cy);
    // ZoomTo(z, the millimetre point now in the middle of the control).
    void ZoomAroundCentre(float z);
    // Zooms so that the template fits with 15 pixels to spare on each side; enters
    // fmFitTemplate.
    void FitTemplate();
    // Moves one scroll bar (0 horizontal, 1 vertical) to position, clamped to its range, and
    // the view with it; ignored while that bar is not shown (the world fits).
    void ScrollTo(int bar, int position);
    // Sets the bars' ranges from the world at the current zoom and centres the view: the
    // template in the control when the world fits, the template in the world otherwise.
    void UpdateScrollBars(bool redraw);

    TFitMode FitMode() const { return FFitMode; }
    void SetFitMode(TFitMode mode) { FFitMode = mode; }

    // The background of the control (filled behind every paint); the button face by default.
    QColor Color() const { return FColor; }
    void SetColor(const QColor &color);
    // Whether the control takes the keyboard focus by Tab and by a click; true by default.
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    // Whether a millimetre takes the physical resolution of the screen the control is on, so
    // that zoom 1.0 is true size on that monitor, rather than the screen's logical resolution
    // (96 dpi on most desktops, whatever the monitor). Off by default. The control follows
    // when its window moves to another screen.
    bool PhysicalScale() const { return FPhysicalScale; }
    void SetPhysicalScale(bool value);
    // The resolution (dots per inch, x and y) a millimetre is measured with on the screen: its
    // physical one when asked for and plausible, its logical one otherwise (a screen that
    // reports no size, or a size that gives less than 48 or more than 1200 dpi).
    static QPointF ScreenResolution(const QScreen *screen, bool physical);

    // The area being repainted, in device pixels of the control, while OnPaint runs.
    QRect UpdateRect() const { return FUpdateRect; }
    // The page step the bar would use now: max(min(range div 6, client extent div 5), 60),
    // all in device pixels.
    int PageStep(int bar) const;

    // Device pixels per logical pixel of the screen the control is on.
    qreal Ratio() const { return FRatio; }
    // The control's client area in device pixels (its logical size times the ratio, rounded
    // up so that every device pixel it covers is painted).
    int ClientWidth() const;
    int ClientHeight() const;
    // A logical pixel amount in device pixels.
    int DevicePixels(int logical) const;
    // The back buffer: device pixels, carrying the ratio.
    const QImage &BackBuffer() const { return FBackBuffer; }
    // A device rectangle of the control that covers a logical one.
    static QRect DeviceRect(const QRect &logical, qreal ratio);

    // The owner's painter; called with the back buffer's canvas set up.
    TNotifyEvent OnPaint;
    // Raised after every scroll or zoom.
    TNotifyEvent OnScroll;

protected:
    // Raises OnPaint(self).
    virtual void Paint();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;

private:
    void EnsureBackBuffer(const QSize &needed, bool force = false);
    // Takes the resolution, the ratio and the size of the control's current screen; a change
    // rebuilds the buffer, keeps the zoom and fits the template again in fmFitTemplate.
    void ApplyScreenResolution();
    // The screen's size in device pixels, where the buffer starts.
    QSize ScreenDeviceSize() const;
    void MoveContents(int bar, int oldPosition, int newPosition);
    void ApplyStepsToBars();
    void RaiseScroll();
    class QScrollBar *Bar(int bar) const;

    // The back buffer (carrying the ratio), the same pixels seen at ratio 1 for the painter, so
    // that the canvas draws in device pixels without a scaling transform, that painter
    // (active for the buffer's life) and the canvas on it.
    QImage FBackBuffer;
    QImage FPaintTarget;
    std::unique_ptr<QPainter> FBufferPainter;
    std::unique_ptr<TScaleCanvas> FScaleCanvas;

    TFitMode FFitMode = fmFitTemplate;
    QRect FUpdateRect;
    float FTemplateHeight = 55.0f;
    float FTemplateWidth = 85.0f;
    float FWorldWidth = 85.0f;
    float FWorldHeight = 55.0f;
    QColor FColor;
    bool FTabStop = true;
    bool FPhysicalScale = false;
    QPointF FResolution;
    qreal FRatio = 1.0;
    QSize FScreenSize;
    QMetaObject::Connection FScreenConnection;
    // Set while the bars are changed by the control itself, so that their value changes do
    // not scroll the view a second time.
    int FSettingBars = 0;
    int FResizeDepth = 0;
    int FWheelRemainder = 0;
};
