#pragma once

#include "images/DIBLib.h"
#include "images/ImageImport.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QRectF;
class QSvgRenderer;

// A logo bitmap: empty, or one device-independent picture that it owns, with the file it came
// from and a notification after every change of the picture. The card document keeps four: the
// front and back logos and their faded copies. Beside the rows, a transparent picture (PNG)
// holds its alpha plane and a vector one (SVG) its drawing, which the renderers draw in place
// of the rows.
class TDIB
{
public:
    using TNotifyEvent = std::function<void(TDIB &sender)>;

    TDIB() = default;
    // Registers the unit's message texts with the localiser; once at program start.
    static void RegisterDefaults();
    ~TDIB();
    TDIB(const TDIB &) = delete;
    TDIB &operator=(const TDIB &) = delete;

    // The boxes the picture may be drawn into, in pixels of the finest print: a larger picture
    // is reduced to what they need while it is imported. Unset, nothing is reduced.
    void SetBounds(DIBLib::TLogoBounds bounds) { FBounds = std::move(bounds); }

    // Imports a BMP, JPEG, TIFF, PNG or SVG file. On failure the bitmap is left empty without a
    // notification and EZettaroError carries the localised "cannot read picture" text; when the
    // file or the picture was beyond the importer's limits, LastLimitText names the limit.
    void LoadFromFile(const QString &name);
    // After LoadFromFile: the localised text naming the size limit that refused the file
    // ("IDS_PICTFILETOOLARGE", "IDS_PICTTOOLARGE"), or empty.
    const QString &LastLimitText() const { return FLastLimitText; }
    // The message about a failed LoadFromFile as the user sees it: message, and on a line of its
    // own the limit that refused the picture, when one did.
    QString FailureText(const QString &message) const;
    // Becomes an independent copy of source (empty when source is), then notifies.
    void Assign(const TDIB &source);
    // Takes ownership of handle (null empties the bitmap), then notifies.
    void SetHandle(DIBLib::TDIBHandle handle);
    // Empties the bitmap, then notifies.
    void Clear();
    // Releases the picture and the file name, without a notification.
    void FreeImage();
    // Converts the picture to 24 bits per pixel if it has another depth; no notification.
    void MakeTrueColor();
    // Raises OnChange if it is set.
    void Changed();

    // Turns the picture by angle degrees, clockwise on the page, for a layout that is turned
    // into its card slot. The picture grows to the turned bounds and the uncovered corners are
    // white. Renderers turn a temporary copy (Assign, then Turn) and draw it into the bounding
    // box of the turned destination.
    void Turn(float angle);

    // Draws the whole picture stretched into the device rectangle (x1, y1, w, h) without
    // blending pixels. On a printer, a picture larger than the rectangle in either direction
    // is first resampled down to fit (at most the rectangle's size), so the printer never has
    // to drop pixels; the screen always stretches directly. Nothing is drawn without a picture
    // or for an empty rectangle.
    void DrawOnDevice(QPainter &painter, int x1, int y1, int w, int h, bool printer) const;

    // A picture with an alpha plane: one byte per pixel, rows top-down.
    bool HasAlpha() const { return !FAlpha.isEmpty(); }
    const QByteArray &Alpha() const { return FAlpha; }
    // The picture with its transparency as one image (Format_ARGB32, top-down); null when it
    // has no alpha plane.
    QImage ImageWithAlpha() const;

    // A vector picture: drawn from its drawing at any size, never from the rows.
    bool IsVector() const { return bool(FVector); }
    // How strongly the drawing shows (1 the logo itself; less for a faded copy, laid over the
    // white card as the faded rows are).
    float VectorOpacity() const { return FVectorOpacity; }
    void SetVectorOpacity(float opacity) { FVectorOpacity = opacity; }
    // Whether the drawing fades exactly through the opacity on every device (no gradients or
    // patterns; see TImportedPicture::VectorPaints).
    bool VectorFadesExactly() const { return FVector && !FVectorPaints; }
    // Keeps the raster copy (with its transparency) and forgets the drawing.
    void DropVector()
    {
        FVector.reset();
        FVectorPaints = false;
        FVectorOpacity = 1.0f;
    }
    // Draws the drawing into target (device units of the painter). Nothing for a raster picture.
    void DrawVector(QPainter &painter, const QRectF &target) const;

    const DIBLib::TBitmapInfoHeader &Info() const { return FInfo; }
    // The rows may be changed through it: the cached image with transparency is dropped.
    DIBLib::TDIBMemory *Handle()
    {
        FComposite = QImage();
        return FHandle.get();
    }
    const DIBLib::TDIBMemory *Handle() const { return FHandle.get(); }
    const QString &FileName() const { return FFileName; }
    bool Empty() const { return !FHandle; }
    int Width() const { return FHandle ? FInfo.Width : 0; }
    int Height() const { return FHandle ? FInfo.Height : 0; }

    // Raised after every change of the picture, if set.
    TNotifyEvent OnChange;

private:
    void ReadInfo();

    DIBLib::TBitmapInfoHeader FInfo;
    DIBLib::TDIBHandle FHandle;
    QString FFileName;
    QString FLastLimitText;
    DIBLib::TLogoBounds FBounds;
    QByteArray FAlpha;
    std::shared_ptr<QSvgRenderer> FVector;
    float FVectorOpacity = 1.0f;
    bool FVectorPaints = false;
    // ImageWithAlpha, made once for the screen's many paints.
    mutable QImage FComposite;
};
