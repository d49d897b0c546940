#include "windows/uMMWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Runs a clean-up when the scope ends, also by an exception.
template <typename F> class TFinally
{
public:
    explicit TFinally(F f) : FF(std::move(f)) {}
    ~TFinally() { FF(); }
    TFinally(const TFinally &) = delete;
    TFinally &operator=(const TFinally &) = delete;

private:
    F FF;
};

// Rounds a device extent up, so that a fractional ratio never leaves a device pixel of the
// control unpainted; the small slack keeps 100 x 1.1 from becoming 111.
int CeilDevice(double v)
{
    return int(std::ceil(v - 1e-6));
}

int DotsPerMeter(double dpi)
{
    return int(std::lround(dpi / 0.0254));
}

// Carries the mapping of one canvas over to a new one on a larger buffer.
void CopyMapping(const TScaleCanvas &from, TScaleCanvas &to)
{
    to.SetPixelsPerMMX(from.PixelsPerMMX());
    to.SetPixelsPerMMY(from.PixelsPerMMY());
    to.SetZoomFactor(from.ZoomFactor());
    to.SetScrollX(from.ScrollX());
    to.SetScrollY(from.ScrollY());
    to.SetDeviceShiftX(from.DeviceShiftX());
    to.SetDeviceShiftY(from.DeviceShiftY());
    to.SetOriginX(from.OriginX());
    to.SetOriginY(from.OriginY());
    to.SetCardOriginX(from.CardOriginX());
    to.SetCardOriginY(from.CardOriginY());
}

} // namespace

TMMWindow::TMMWindow(QWidget *parent) : QAbstractScrollArea(parent)
{
    FColor = palette().color(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Every pixel comes from the back buffer: no background erase by the toolkit.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    FRatio = devicePixelRatioF();
    FScreenSize = ScreenDeviceSize();
    EnsureBackBuffer(FScreenSize);
}

TMMWindow::~TMMWindow()
{
    FScaleCanvas.reset();
    if (FBufferPainter && FBufferPainter->isActive())
        FBufferPainter->end();
}

QSize TMMWindow::ScreenDeviceSize() const
{
    const QScreen *current = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!current)
        return QSize(CeilDevice(1024 * FRatio), CeilDevice(768 * FRatio));
    const QSize logical = current->geometry().size();
    return QSize(CeilDevice(logical.width() * FRatio), CeilDevice(logical.height() * FRatio));
}

int TMMWindow::ClientWidth() const
{
    return CeilDevice(viewport()->width() * FRatio);
}

int TMMWindow::ClientHeight() const
{
    return CeilDevice(viewport()->height() * FRatio);
}

int TMMWindow::DevicePixels(int logical) const
{
    return int(std::lround(logical * FRatio));
}

QRect TMMWindow::DeviceRect(const QRect &logical, qreal ratio)
{
    const int left = int(std::floor(logical.x() * ratio + 1e-6));
    const int top = int(std::floor(logical.y() * ratio + 1e-6));
    const int right = CeilDevice((logical.x() + logical.width()) * ratio);
    const int bottom = CeilDevice((logical.y() + logical.height()) * ratio);
    return QRect(left, top, right - left, bottom - top);
}

void TMMWindow::EnsureBackBuffer(const QSize &needed, bool force)
{
    if (!force && !FBackBuffer.isNull() && FBackBuffer.width() >= needed.width() &&
        FBackBuffer.height() >= needed.height())
        return;
    // A new screen (force) may be smaller: the buffer then shrinks to it.
    const QSize size = force ? needed : needed.expandedTo(FBackBuffer.size());
    // The old canvas only lends its mapping and font to the new one; its painter ends first,
    // so that the buffer it paints on can be replaced.
    std::unique_ptr<TScaleCanvas> old = std::move(FScaleCanvas);
    if (FBufferPainter && FBufferPainter->isActive())
        FBufferPainter->end();
    FBufferPainter.reset();

    if (FResolution.isNull())
        FResolution = QPointF(ScreenLogicalDpiX(), ScreenLogicalDpiY());
    // Device pixels per inch: what millimetres and fonts are measured with on the buffer.
    const QPointF device = FResolution * FRatio;
    FBackBuffer = QImage(size, QImage::Format_RGB32);
    FBackBuffer.setDevicePixelRatio(FRatio);
    FBackBuffer.fill(FColor);
    // The painter works on the same pixels without the ratio: a painter on an image that
    // carries one scales everything it draws by it, and the canvas counts device pixels.
    FPaintTarget = QImage(FBackBuffer.bits(), FBackBuffer.width(), FBackBuffer.height(),
                          FBackBuffer.bytesPerLine(), FBackBuffer.format());
    // Fonts on the buffer take the resolution the millimetres take, so that text keeps its
    // size on the card.
    FPaintTarget.setDotsPerMeterX(DotsPerMeter(device.x()));
    FPaintTarget.setDotsPerMeterY(DotsPerMeter(device.y()));
    FBufferPainter = std::make_unique<QPainter>(&FPaintTarget);
    FScaleCanvas = std::make_unique<TScaleCanvas>(FBufferPainter.get());
    FScaleCanvas->Reset(stScreen);
    if (old) {
        CopyMapping(*old, *FScaleCanvas);
        FScaleCanvas->SetFont(old->LogicalFont());
    }
    FScaleCanvas->SetPixelsPerMMX(float(device.x() / 25.4));
    FScaleCanvas->SetPixelsPerMMY(float(device.y() / 25.4));
}

QPointF TMMWindow::ScreenResolution(const QScreen *screen, bool physical)
{
    if (!screen)
        return QPointF(ScreenLogicalDpiX(), ScreenLogicalDpiY());
    const QPointF logical(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
    if (!physical)
        return logical;
    const QPointF measured(screen->physicalDotsPerInchX(), screen->physicalDotsPerInchY());
    const auto plausible = [](double dpi) {
        return std::isfinite(dpi) && dpi >= 48 && dpi <= 1200;
    };
    if (screen->physicalSize().isEmpty() || !plausible(measured.x()) || !plausible(measured.y()))
        return logical;
    return measured;
}

void TMMWindow::SetPhysicalScale(bool value)
{
    if (FPhysicalScale == value)
        return;
    FPhysicalScale = value;
    ApplyScreenResolution();
}

void TMMWindow::ApplyScreenResolution()
{
    const QScreen *current = screen() ? screen() : QGuiApplication::primaryScreen();
    const QPointF resolution = ScreenResolution(current, FPhysicalScale);
    const qreal ratio = devicePixelRatioF();
    if (resolution == FResolution && ratio == FRatio && ScreenDeviceSize() == FScreenSize)
        return;
    FResolution = resolution;
    FRatio = ratio;
    FScreenSize = ScreenDeviceSize();
    EnsureBackBuffer(FScreenSize.expandedTo(QSize(ClientWidth(), ClientHeight())), true);
    if (FFitMode == fmFitTemplate)
        FitTemplate();
    else
        UpdateScrollBars(true);
}

QScrollBar *TMMWindow::Bar(int bar) const
{
    return bar == 0 ? horizontalScrollBar() : verticalScrollBar();
}

void TMMWindow::SetTemplateWidth(float value)
{
    FTemplateWidth = value;
    UpdateScrollBars(true);
}

void TMMWindow::SetTemplateHeight(float value)
{
    FTemplateHeight = value;
    UpdateScrollBars(true);
}

void TMMWindow::SetWorldWidth(float value)
{
    FWorldWidth = value;
    UpdateScrollBars(true);
}

void TMMWindow::SetWorldHeight(float value)
{
    FWorldHeight = value;
    UpdateScrollBars(true);
}

float TMMWindow::GetZoom() const
{
    return FScaleCanvas->ZoomFactor();
}

void TMMWindow::SetZoom(float z)
{
    ZoomAroundCentre(z);
}

void TMMWindow::SetColor(const QColor &color)
{
    FColor = color;
    viewport()->update();
}

void TMMWindow::SetTabStop(bool value)
{
    FTabStop = value;
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

int TMMWindow::PageStep(int bar) const
{
    const QScrollBar *b = Bar(bar);
    const int client = bar == 0 ? ClientWidth() : ClientHeight();
    return std::max(std::min((b->maximum() - b->minimum()) / 6, client / 5), DevicePixels(60));
}

void TMMWindow::ApplyStepsToBars()
{
    for (int bar = 0; bar < 2; ++bar) {
        Bar(bar)->setSingleStep(DevicePixels(LineStep));
        Bar(bar)->setPageStep(PageStep(bar));
    }
}

void TMMWindow::UpdateScrollBars(bool redraw)
{
    TScaleCanvas &canvas = *FScaleCanvas;
    ++FSettingBars;
    TFinally done([this] { --FSettingBars; });
    // Horizontal, then vertical: the same arithmetic on each axis. "div 2" truncates toward
    // zero, as integer division does.
    {
        const int w = canvas.MMToDeviceSize(FWorldWidth);
        const int client = ClientWidth();
        const int range = std::max(0, w - client);
        horizontalScrollBar()->setRange(0, range);
        horizontalScrollBar()->setValue(range / 2);
        if (range == 0) {
            canvas.SetScrollX((canvas.MMToDeviceSize(FTemplateWidth) - client) / 2);
            canvas.SetDeviceShiftX(0);
        } else {
            canvas.SetScrollX(range / 2);
            canvas.SetDeviceShiftX((canvas.MMToDeviceSize(FTemplateWidth) - w) / 2);
        }
    }
    {
        const int h = canvas.MMToDeviceSize(FWorldHeight);
        const int client = ClientHeight();
        const int range = std::max(0, h - client);
        verticalScrollBar()->setRange(0, range);
        verticalScrollBar()->setValue(range / 2);
        if (range == 0) {
            canvas.SetScrollY((canvas.MMToDeviceSize(FTemplateHeight) - client) / 2);
            canvas.SetDeviceShiftY(0);
        } else {
            canvas.SetScrollY(range / 2);
            canvas.SetDeviceShiftY((canvas.MMToDeviceSize(FTemplateHeight) - h) / 2);
        }
    }
    ApplyStepsToBars();
    if (redraw)
        viewport()->update();
}

void TMMWindow::MoveContents(int bar, int oldPosition, int newPosition)
{
    if (bar == 0)
        FScaleCanvas->SetScrollX(newPosition);
    else
        FScaleCanvas->SetScrollY(newPosition);
    const int delta = oldPosition - newPosition;
    if (delta == 0)
        return;
    // Moves the pixels already on the window and repaints the uncovered strip only. The window
    // moves by whole logical pixels: a step that is not one at a fractional ratio repaints.
    const double logical = delta / FRatio;
    const int whole = int(std::lround(logical));
    if (std::abs(logical - whole) > 1e-6)
        viewport()->update();
    else if (bar == 0)
        viewport()->scroll(whole, 0);
    else
        viewport()->scroll(0, whole);
}

void TMMWindow::RaiseScroll()
{
    if (OnScroll)
        OnScroll(*this);
}

void TMMWindow::ScrollTo(int bar, int position)
{
    QScrollBar *b = Bar(bar);
    if (b->maximum() <= b->minimum())
        return;
    position = std::clamp(position, b->minimum(), b->maximum());
    const int old = bar == 0 ? FScaleCanvas->ScrollX() : FScaleCanvas->ScrollY();
    {
        ++FSettingBars;
        TFinally done([this] { --FSettingBars; });
        b->setValue(position);
    }
    MoveContents(bar, old, position);
    RaiseScroll();
}

void TMMWindow::scrollContentsBy(int, int)
{
    if (FSettingBars)
        return;
    // A user's scroll: line and page steps, thumb and the keys all end here with the bars'
    // new positions, already clamped by the bars.
    const int oldX = FScaleCanvas->ScrollX();
    const int oldY = FScaleCanvas->ScrollY();
    const int newX = horizontalScrollBar()->value();
    const int newY = verticalScrollBar()->value();
    if (horizontalScrollBar()->maximum() > 0 && newX != oldX)
        MoveContents(0, oldX, newX);
    if (verticalScrollBar()->maximum() > 0 && newY != oldY)
        MoveContents(1, oldY, newY);
    RaiseScroll();
}

void TMMWindow::ZoomTo(float z, float cx, float cy)
{
    z = std::clamp(z, MinZoom, MaxZoom);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool wasEnabled = viewport()->updatesEnabled();
    viewport()->setUpdatesEnabled(false);
    {
        TFinally resume([this, wasEnabled] {
            viewport()->setUpdatesEnabled(wasEnabled);
            viewport()->update();
            QGuiApplication::restoreOverrideCursor();
        });
        TScaleCanvas &canvas = *FScaleCanvas;
        canvas.SetZoomFactor(z);
        UpdateScrollBars(true);
        ScrollTo(0, canvas.MMToDeviceSize(cx) - canvas.DeviceShiftX() - ClientWidth() / 2);
        ScrollTo(1, canvas.MMToDeviceSize(cy) - canvas.DeviceShiftY() - ClientHeight() / 2);
    }
    FFitMode = fmFree;
    RaiseScroll();
}

void TMMWindow::ZoomAroundCentre(float z)
{
    const float cx = FScaleCanvas->DeviceToMMX(ClientWidth() / 2);
    const float cy = FScaleCanvas->DeviceToMMY(ClientHeight() / 2);
    ZoomTo(z, cx, cy);
}

void TMMWindow::FitTemplate()
{
    const TScaleCanvas &canvas = *FScaleCanvas;
    const int margin = 2 * DevicePixels(FitMargin);
    const float zx = float(ClientWidth() - margin) / (FTemplateWidth * canvas.PixelsPerMMX());
    const float zy = float(ClientHeight() - margin) / (FTemplateHeight * canvas.PixelsPerMMY());
    ZoomTo(std::min(zx, zy), FTemplateWidth / 2.0f, FTemplateHeight / 2.0f);
    FFitMode = fmFitTemplate;
}

void TMMWindow::Paint()
{
    if (OnPaint)
        OnPaint(*this);
}

void TMMWindow::paintEvent(QPaintEvent *event)
{
    // A ratio that changed without a screen change being announced (a compositor that tells
    // the scale after the first frame) is taken up after this paint.
    if (devicePixelRatioF() != FRatio)
        QMetaObject::invokeMethod(
            this, [this] { ApplyScreenResolution(); }, Qt::QueuedConnection);
    EnsureBackBuffer(QSize(ClientWidth(), ClientHeight()));
    const QRect rect = DeviceRect(event->rect(), FRatio).intersected(FBackBuffer.rect());
    if (rect.isEmpty())
        return;
    FUpdateRect = rect;
    QPainter &buffer = *FBufferPainter;
    buffer.save();
    {
        TFinally restore([&buffer] { buffer.restore(); });
        buffer.setClipRect(rect);
        buffer.fillRect(rect, FColor);
        Paint();
    }
    // The buffer carries the ratio: the logical target is exactly the device rectangle, so the
    // pixels land one to one.
    QPainter window(viewport());
    window.drawImage(
        QRectF(rect.x() / FRatio, rect.y() / FRatio, rect.width() / FRatio, rect.height() / FRatio),
        FBackBuffer, rect);
}

void TMMWindow::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    EnsureBackBuffer(QSize(ClientWidth(), ClientHeight()));
    // Showing or hiding a scroll bar resizes the viewport from inside this handler; the inner
    // pass does the same work, so a few levels are enough.
    if (FResizeDepth > 3)
        return;
    ++FResizeDepth;
    TFinally done([this] { --FResizeDepth; });
    const int scrollX = FScaleCanvas->ScrollX();
    const int scrollY = FScaleCanvas->ScrollY();
    UpdateScrollBars(false);
    if (FFitMode == fmFree) {
        const bool wasEnabled = viewport()->updatesEnabled();
        viewport()->setUpdatesEnabled(false);
        {
            TFinally resume([this, wasEnabled] { viewport()->setUpdatesEnabled(wasEnabled); });
            ScrollTo(0, scrollX);
            ScrollTo(1, scrollY);
        }
    } else {
        FitTemplate();
    }
    viewport()->update();
}

void TMMWindow::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // Moved to another monitor, the control measures with that monitor's resolution and
    // ratio, and its buffer takes that monitor's size.
    if (QWindow *window = this->window()->windowHandle()) {
        disconnect(FScreenConnection);
        FScreenConnection =
            connect(window, &QWindow::screenChanged, this, [this] { ApplyScreenResolution(); });
    }
    ApplyScreenResolution();
    UpdateScrollBars(true);
}

void TMMWindow::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // One step per notch (120 units); fine-grained wheels add up to a notch first.
    FWheelRemainder += delta;
    const int notches = FWheelRemainder / 120;
    FWheelRemainder -= notches * 120;
    for (int i = 0; i < std::abs(notches); ++i) {
        const bool towardsUser = notches < 0;
        if (event->modifiers() & Qt::ControlModifier) {
            SetZoom(towardsUser ? GetZoom() * WheelZoomStep : GetZoom() / WheelZoomStep);
        } else {
            const int step = DevicePixels(LineStep);
            ScrollTo(1, FScaleCanvas->ScrollY() + (towardsUser ? step : -step));
        }
    }
    event->accept();
}

void TMMWindow::mousePressEvent(QMouseEvent *event)
{
    if (FTabStop)
        setFocus(Qt::MouseFocusReason);
    QAbstractScrollArea::mousePressEvent(event);
}
