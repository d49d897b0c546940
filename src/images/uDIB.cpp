/*
 * Holds one logo picture and keeps its parts in step: the device-independent rows in FHandle, an
 * optional alpha plane, an optional shared SVG drawing, and the header copy in FInfo. Every
 * replacement runs the same order: FreeImage empties all parts, the new parts are set, ReadInfo
 * refreshes FInfo from the handle, and Changed notifies the listener. LoadFromFile gets its parts
 * from ImportLogo, which reduces the picture to FBounds and reports any size limit it hit. Drawing
 * picks the vector drawing first, then the alpha composite, then a plain stretch of the rows.
 * ImageWithAlpha fills the FComposite cache; FreeImage and the non-const Handle() empty it.
 */
#include "images/uDIB.h"

#include "base/ZettaroError.h"
#include "images/ImageImport.h"
#include "localisation/ulocalize.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The texts this unit shows the user, with their German defaults.
constexpr TDefaultText DIBTexts[] = {
    {"IDS_CANNOTREADPICT", "Die Bilddatei konnte nicht geladen werden"},
    {"IDS_PICTFILETOOLARGE", "Die Bilddatei ist zu groß: Bilddateien bis %d MB werden geladen."},
    {"IDS_PICTTOOLARGE",
     "Das Bild ist zu groß: Bilder bis %d Millionen Bildpunkte werden geladen."},
};
const TTextTable DIBTable{"Default", DIBTexts};

// The text that names the limit an import ran into; empty for other failures.
QString LimitText(DIBLib::TImportFailure failure)
{
    switch (failure) {
    case DIBLib::TImportFailure::FileTooLarge:
        // Shifting by 20 gives whole mebibytes, rounded down: a limit of 67108864 bytes shows as
        // 64.
        return DIBTable.Format("IDS_PICTFILETOOLARGE",
                               {TFormatArg(qlonglong(DIBLib::MaxFileBytes >> 20))});
    case DIBLib::TImportFailure::PictureTooLarge:
        // Integer division rounds down: a limit of 50,500,000 pixels shows as 50.
        return DIBTable.Format("IDS_PICTTOOLARGE",
                               {TFormatArg(qlonglong(DIBLib::MaxImportPixels / 1'000'000))});
    default:
        return QString();
    }
}

} // namespace

void TDIB::RegisterDefaults()
{
    RegisterTextTable(DIBTable);
}

TDIB::~TDIB()
{
    FreeImage();
}

void TDIB::LoadFromFile(const QString &name)
{
    // Freeing before the import means a failed import leaves the bitmap empty, with no
    // notification, because the throw comes before Changed.
    FreeImage();
    DIBLib::TImportFailure failure = DIBLib::TImportFailure::None;
    DIBLib::TImportedPicture picture = DIBLib::ImportLogo(name, FBounds, &failure);
    // Set before the throw, so FailureText can name the limit after the exception has been caught.
    FLastLimitText = LimitText(failure);
    if (!picture.Picture)
        throw EZettaroError(DIBTable.Text("IDS_CANNOTREADPICT"));
    // The name is in place before the notification, so a listener sees the whole new state.
    FHandle = std::move(picture.Picture);
    FAlpha = std::move(picture.Alpha);
    FVector = std::move(picture.Vector);
    FVectorPaints = picture.VectorPaints;
    // FInfo must describe the new handle before anything reads Width or Height.
    ReadInfo();
    FFileName = name;
    Changed();
}

QString TDIB::FailureText(const QString &message) const
{
    // A picture refused for its size says which limit it broke, not just that it failed.
    if (FLastLimitText.isEmpty())
        return message;
    // The limit text follows on its own line, with the separator written as "\r\n".
    return message + QStringLiteral("\r\n") + FLastLimitText;
}

void TDIB::Assign(const TDIB &source)
{
    // Assigning to itself only notifies.
    if (&source == this) {
        // Freeing first would lose the picture that is to be copied.
        Changed();
        return;
    }
    FreeImage();
    if (source.FHandle) {
        FHandle = DIBLib::CopyHandle(source.FHandle.get());
        // When the copy fails, the bitmap stays empty but the notification is still raised;
        // FBounds and FLastLimitText are never copied from source.
        if (FHandle) {
            FFileName = source.FFileName;
            FAlpha = source.FAlpha;
            // The drawing is never changed once read: copies share it.
            FVector = source.FVector;
            FVectorOpacity = source.FVectorOpacity;
            FVectorPaints = source.FVectorPaints;
            ReadInfo();
        }
    }
    Changed();
}

void TDIB::SetHandle(DIBLib::TDIBHandle handle)
{
    // FreeImage also clears the alpha plane and the drawing, so a caller that keeps them has to
    // set them again after this call.
    FreeImage();
    FHandle = std::move(handle);
    if (FHandle)
        ReadInfo();
    Changed();
}

void TDIB::Clear()
{
    FreeImage();
    Changed();
}

// FBounds and FLastLimitText survive this, so the bounds apply to the next import as well.
void TDIB::FreeImage()
{
    FFileName.clear();
    DIBLib::DIBFree(FHandle);
    FInfo = {};
    FAlpha.clear();
    FVector.reset();
    FVectorOpacity = 1.0f;
    FVectorPaints = false;
    FComposite = QImage();
}

void TDIB::MakeTrueColor()
{
    // When the conversion fails, FInfo keeps describing the old depth.
    if (FHandle && FInfo.BitCount != 24 && DIBLib::ConvertDIB(FHandle, 24, 0))
        ReadInfo();
}

void TDIB::Changed()
{
    if (OnChange)
        OnChange(*this);
}

void TDIB::Turn(float angle)
{
    if (!FHandle)
        return;
    // nearbyint rounds halves to even in the default rounding mode.
    const int tenths = -int(std::nearbyint(double(angle) * 10.0));
    if (!HasAlpha()) {
        SetHandle(DIBLib::RotateDIB(FHandle.get(), tenths, qRgb(255, 255, 255)));
        return;
    }
    // A transparent picture turns with its alpha plane; the uncovered corners are transparent.
    const QImage source = ImageWithAlpha();
    // Brings tenths into 0..3599. Example: -900 becomes (-900 + 3600) % 3600 = 2700, and
    // rotate(-270) is the same turn as rotate(90).
    const int quarter = ((tenths % 3600) + 3600) % 3600;
    QImage turned;
    // Quarter turns, including 0 and 180, go through QImage::transformed directly. Other angles
    // are painted with smoothing onto a transparent canvas sized to the turned bounds.
    if (quarter % 900 == 0) {
        turned = source.transformed(QTransform().rotate(-quarter / 10.0));
    } else {
        const QTransform rotation = QTransform().rotate(-tenths / 10.0);
        const QRect bounds = rotation.mapRect(QRectF(source.rect())).toAlignedRect();
        turned = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        if (!turned.isNull()) {
            turned.fill(Qt::transparent);
            QPainter painter(&turned);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            // Moving the origin to the canvas centre and drawing the source centred on it keeps
            // the picture's centre at the canvas centre after the turn.
            painter.translate(turned.width() / 2.0, turned.height() / 2.0);
            painter.setTransform(rotation, true);
            painter.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
        }
    }
    DIBLib::TImportedPicture picture = DIBLib::FromImage(turned, true);
    SetHandle(std::move(picture.Picture));
    // Set after SetHandle, because its FreeImage has just cleared FAlpha.
    FAlpha = std::move(picture.Alpha);
}

QImage TDIB::ImageWithAlpha() const
{
    if (!FHandle || !HasAlpha())
        return {};
    if (!FComposite.isNull())
        return FComposite;
    const int w = FInfo.Width;
    const int h = FInfo.Height;
    QImage image(w, h, QImage::Format_ARGB32);
    // The alpha plane needs one byte per pixel, so a 100×50 picture needs exactly 5000 bytes; 24
    // bits is the only layout the loop reads.
    if (image.isNull() || FAlpha.size() != qsizetype(w) * h || FHandle->BitCount() != 24)
        return {};
    const auto *alpha = reinterpret_cast<const std::uint8_t *>(FAlpha.constData());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *src = FHandle->ScanLine(y);
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x, src += 3)
            dst[x] = qRgba(src[2], src[1], src[0], *alpha++);
    }
    FComposite = image;
    return image;
}

void TDIB::DrawVector(QPainter &painter, const QRectF &target) const
{
    if (!FVector || target.isEmpty())
        return;
    painter.save();
    // Opacities multiply: a painter already at 0.5 with FVectorOpacity 0.4 draws the drawing at
    // 0.2.
    painter.setOpacity(painter.opacity() * FVectorOpacity);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // save and restore keep the changed opacity and antialiasing from reaching later drawing.
    FVector->render(&painter, target);
    painter.restore();
}

void TDIB::DrawOnDevice(QPainter &painter, int x1, int y1, int w, int h, bool printer) const
{
    if (!FHandle || w <= 0 || h <= 0)
        return;
    if (FVector) {
        DrawVector(painter, QRectF(x1, y1, w, h));
        return;
    }
    if (HasAlpha()) {
        QImage image = ImageWithAlpha();
        if (image.isNull())
            return;
        // The printer gets no more pixels than its box, as for an opaque picture.
        if (printer && (w < image.width() || h < image.height()))
            image = image.scaled(std::min(image.width(), w), std::min(image.height(), h),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(x1, y1, w, h), image);
        painter.restore();
        return;
    }
    DIBLib::TBitmapInfoHeader info;
    DIBLib::DIBInfo(FHandle.get(), &info, sizeof info);
    const int bw = info.Width;
    const int bh = info.Height;
    if (printer && (w < bw || h < bh)) {
        // Each side is reduced only as far as the box: a 2000×1000 picture in an 800×1200 box
        // becomes 800×1000, then stretched to 800×1200.
        const int rw = std::min(bw, w);
        const int rh = std::min(bh, h);
        const DIBLib::TDIBHandle reduced = DIBLib::StretchDIB(FHandle.get(), rw, rh, 0);
        if (reduced)
            DIBLib::StretchDIBBlt(painter, x1, y1, w, h, reduced.get(), 0, 0, rw, rh);
        return;
    }
    DIBLib::StretchDIBBlt(painter, x1, y1, w, h, FHandle.get(), 0, 0, bw, bh);
}

void TDIB::ReadInfo()
{
    // Copies the handle's header into FInfo; every path that installs a new handle calls this.
    DIBLib::DIBInfo(FHandle.get(), &FInfo, sizeof FInfo);
}
