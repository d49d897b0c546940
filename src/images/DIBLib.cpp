/*
 * Keeps each picture in one zero-filled heap block: a 40-byte information header, a colour table
 * of four-byte entries, then bottom-up padded rows. The code moves pictures between that layout
 * and QImage. Allocate sizes and fills the block, and ScanLine, Colour and SetColour address into
 * it, so every routine can use top-down row numbers while the memory stays bottom-up. Conversion,
 * stretching, rotation and drawing go through DIBToImage, ImageToDIB or StoredRows; StoredRows
 * shares the block's rows instead of copying them. Each routine that builds a picture returns a
 * new handle and leaves its input alone, except ConvertDIB, which replaces the handle it is given.
 */
#include "images/DIBLib.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace DIBLib {

namespace {

// Bytes of one colour-table entry: blue, green, red, reserved.
constexpr std::size_t QuadSize = 4;

// Allocate refuses every other depth; ImageToDIB and ConvertDIB only ever ask it for 1, 8 or 24
// bits.
bool IsSupportedBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

// The colour index of pixel x in a row of 1, 4 or 8 bits.
int IndexAt(const std::uint8_t *row, int x, int bitCount)
{
    // A 1-bit row packs eight pixels per byte, the leftmost in the high bit: x = 10 reads byte 1,
    // shifted right by 7 - 2 = 5. A 4-bit row packs two, the even pixel in the high nibble: x = 3
    // is the low nibble of byte 1. Any other depth is read as one byte per pixel, so callers pass
    // only 1, 4 or 8.
    switch (bitCount) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default:
        return row[x];
    }
}

// Lays a colour with alpha over white.
std::uint8_t OverWhite(int value, int alpha)
{
    // Rounded integer blend of value and 255, weighted by alpha: value 0 at alpha 128 gives (0 +
    // 255 * 127 + 127) / 255 = 127. Alpha 255 returns the value and alpha 0 gives 255.
    return std::uint8_t((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

QRgb FlattenOnWhite(QRgb colour)
{
    // Opaque colours come back unchanged, so RGB32 pixels, whose alpha is always 255, pass through
    // as they are.
    const int a = qAlpha(colour);
    if (a == 255)
        return colour;
    return qRgb(OverWhite(qRed(colour), a), OverWhite(qGreen(colour), a),
                OverWhite(qBlue(colour), a));
}

// Copies each row's leading bytes as they lie, so the image rows must use the block's bit packing:
// Format_Indexed8 for 8 bits, and the highest-bit-first Format_Mono for 1. The block gets exactly
// the table's length of entries. Table colours with alpha are flattened on white, since the
// block's entries hold no alpha.
TDIBHandle PalettedFromImage(const QImage &image, int bitCount, const QList<QRgb> &table)
{
    TDIBHandle dib =
        TDIBMemory::Allocate(image.width(), image.height(), bitCount, int(table.size()));
    if (!dib)
        return {};
    for (int i = 0; i < int(table.size()); ++i)
        dib->SetColour(i, FlattenOnWhite(table[i]));
    // The used bytes only: the padding stays zero.
    const std::size_t rowBytes = (std::size_t(image.width()) * bitCount + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(dib->ScanLine(y), image.constScanLine(y), rowBytes);
    return dib;
}

// 24-bit rows from any image, a band at a time, so that converting a large picture never holds
// a second full-size copy besides the result.
TDIBHandle TrueColourFromImage(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    TDIBHandle dib = TDIBMemory::Allocate(w, h, 24);
    if (!dib)
        return {};
    // RGB32 and ARGB32 rows already hold 32-bit QRgb values and are read in place. Every other
    // format is converted one band at a time, and any failed conversion drops the whole result.
    const bool direct =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    constexpr int BandRows = 64;
    for (int top = 0; top < h; top += BandRows) {
        const int rows = std::min(BandRows, h - top);
        QImage band;
        if (!direct) {
            band = image.copy(0, top, w, rows).convertToFormat(QImage::Format_ARGB32);
            if (band.isNull())
                return {};
        }
        for (int y = top; y < top + rows; ++y) {
            const auto *src = reinterpret_cast<const QRgb *>(direct ? image.constScanLine(y)
                                                                    : band.constScanLine(y - top));
            std::uint8_t *dst = dib->ScanLine(y);
            // Each pixel is flattened on white and written in the block's blue, green, red order.
            for (int x = 0; x < w; ++x, dst += 3) {
                const QRgb c = FlattenOnWhite(src[x]);
                dst[0] = std::uint8_t(qBlue(c));
                dst[1] = std::uint8_t(qGreen(c));
                dst[2] = std::uint8_t(qRed(c));
            }
        }
    }
    return dib;
}

// Entries past the picture's own colour count are black. An 8-bit picture with 16 colours gives
// 256 entries, of which 16 to 255 are black.
QList<QRgb> FullColourTable(const TDIBMemory &picture)
{
    // A full table, so that no index in the rows can point past it.
    QList<QRgb> table(1 << picture.BitCount(), qRgb(0, 0, 0));
    for (int i = 0; i < picture.ColourCount(); ++i)
        table[i] = picture.Colour(i);
    return table;
}

} // namespace

// The stored rows as an image without copying them. The rows lie bottom-up, so the image is
// upside down. Null for 4 bits, which QImage cannot hold.
QImage StoredRows(const TDIBMemory &picture)
{
    // Format_Mono reads the highest bit first as the block does, Format_BGR888 matches its blue,
    // green, red bytes, and Format_Indexed8 reads one byte per index. Only these three can view
    // the rows as they lie.
    QImage::Format format;
    switch (picture.BitCount()) {
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 8:
        format = QImage::Format_Indexed8;
        break;
    case 1:
        format = QImage::Format_Mono;
        break;
    default:
        return {};
    }
    // Built on the const row pointer with the block's stride, so the image reads the block's
    // memory and becomes invalid once the block is freed or replaced.
    QImage rows(picture.Bits(), picture.Width(), picture.Height(), qsizetype(picture.Stride()),
                format);
    // Indexed and mono views get the full-length table, so any index in the rows has a colour.
    if (format != QImage::Format_BGR888)
        rows.setColorTable(FullColourTable(picture));
    return rows;
}

void TDIBMemory::TFree::operator()(std::uint8_t *p) const
{
    std::free(p);
}

std::unique_ptr<TDIBMemory> TDIBMemory::Allocate(int width, int height, int bitCount, int colours)
{
    // A width or height of zero or less, an unsupported depth, or more than MaxPixels pixels gives
    // null before any memory is taken.
    if (width <= 0 || height <= 0 || !IsSupportedBitCount(bitCount))
        return nullptr;
    if (std::int64_t(width) * height > MaxPixels)
        return nullptr;
    // A 24-bit block never carries a table. For fewer bits, a count outside 1 to 2^bits becomes
    // the full table, so 0 at 8 bits gives 256 entries.
    if (bitCount == 24) {
        colours = 0;
    } else {
        const int most = 1 << bitCount;
        if (colours <= 0 || colours > most)
            colours = most;
    }
    // Example: width 10, height 2, 8 bits, 256 colours. The stride is (80 + 31) / 32 * 4 = 12,
    // pixel bytes 24, and the block 40 + 1024 + 24 = 1088 bytes.
    const std::int64_t pixelBytes = RowStride(width, bitCount) * height;
    const std::size_t size = InfoHeaderSize + QuadSize * std::size_t(colours) + pixelBytes;
    // calloc: zeroed padding without touching every page of a large picture twice.
    auto *raw = static_cast<std::uint8_t *>(std::calloc(1, size));
    if (!raw)
        return nullptr;

    std::unique_ptr<TDIBMemory> dib(new TDIBMemory);
    dib->FData.reset(raw);
    dib->FSize = size;
    dib->FWidth = width;
    dib->FHeight = height;
    dib->FBitCount = bitCount;
    dib->FColours = colours;

    // The header starts zeroed (Compression 0, no resolution, ClrImportant 0) and is copied into
    // the block's first 40 bytes, where other code reads it directly.
    TBitmapInfoHeader header;
    header.Size = InfoHeaderSize;
    header.Width = width;
    header.Height = height;
    header.Planes = 1;
    header.BitCount = std::uint16_t(bitCount);
    header.SizeImage = std::uint32_t(pixelBytes);
    header.ClrUsed = std::uint32_t(colours);
    std::memcpy(raw, &header, sizeof header);
    return dib;
}

TBitmapInfoHeader TDIBMemory::Header() const
{
    TBitmapInfoHeader header;
    // The block is a byte buffer, so the header is copied out rather than cast in place. To change
    // it, write it back as SetResolution does.
    std::memcpy(&header, FData.get(), sizeof header);
    return header;
}

void TDIBMemory::SetResolution(std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter)
{
    TBitmapInfoHeader header = Header();
    // Negative resolutions are stored as 0, the header's value for unknown.
    header.XPelsPerMeter = std::max<std::int32_t>(0, xPelsPerMeter);
    header.YPelsPerMeter = std::max<std::int32_t>(0, yPelsPerMeter);
    std::memcpy(FData.get(), &header, sizeof header);
}

QRgb TDIBMemory::Colour(int index) const
{
    if (index < 0 || index >= FColours)
        return qRgb(0, 0, 0);
    // Entry i lies at 40 + 4 * i and is stored blue, green, red, reserved.
    const std::uint8_t *quad = FData.get() + InfoHeaderSize + QuadSize * std::size_t(index);
    return qRgb(quad[2], quad[1], quad[0]);
}

void TDIBMemory::SetColour(int index, QRgb colour)
{
    // Indices outside the table are ignored, so writing a colour into a 24-bit picture, which has
    // no table, changes nothing.
    if (index < 0 || index >= FColours)
        return;
    std::uint8_t *quad = FData.get() + InfoHeaderSize + QuadSize * std::size_t(index);
    quad[0] = std::uint8_t(qBlue(colour));
    quad[1] = std::uint8_t(qGreen(colour));
    quad[2] = std::uint8_t(qRed(colour));
    quad[3] = 0;
}

std::uint8_t *TDIBMemory::Bits()
{
    // Rows start after the header and the table: 40 + 4 * colour count bytes into the block.
    return FData.get() + PixelOffset();
}

const std::uint8_t *TDIBMemory::Bits() const
{
    return FData.get() + PixelOffset();
}

bool DIBInfo(const TDIBMemory *handle, void *buffer, std::size_t size)
{
    if (!handle || !buffer)
        return false;
    // Copies the header only, at most 40 bytes even when the buffer is larger; a smaller size
    // copies just the leading part.
    std::memcpy(buffer, handle->Data(), std::min<std::size_t>(size, InfoHeaderSize));
    return true;
}

TDIBHandle CopyHandle(const TDIBMemory *handle)
{
    if (!handle)
        return {};
    // Allocate with the same width, height, depth and colour count gives a block of the same size.
    // The whole block, header and resolution included, is then copied over it.
    TDIBHandle copy = TDIBMemory::Allocate(handle->Width(), handle->Height(), handle->BitCount(),
                                           handle->ColourCount());
    if (!copy)
        return {};
    std::memcpy(copy->Data(), handle->Data(), handle->Size());
    return copy;
}

bool ConvertDIB(TDIBHandle &handle, int bitCount, int /*flags*/)
{
    // Only a 24-bit target is accepted. A picture already at 24 bits is left as it is and counts
    // as converted.
    if (!handle || bitCount != 24)
        return false;
    if (handle->BitCount() == 24)
        return true;
    TDIBHandle converted = TDIBMemory::Allocate(handle->Width(), handle->Height(), 24);
    if (!converted)
        return false;
    // The resolution is carried over from the old header, where Allocate alone would leave it 0.
    const TBitmapInfoHeader header = handle->Header();
    converted->SetResolution(header.XPelsPerMeter, header.YPelsPerMeter);
    // Indices past the picture's own colours read black through the full-length table rather than
    // past its end.
    const QList<QRgb> table = FullColourTable(*handle);
    for (int y = 0; y < handle->Height(); ++y) {
        const std::uint8_t *src = handle->ScanLine(y);
        std::uint8_t *dst = converted->ScanLine(y);
        for (int x = 0; x < handle->Width(); ++x, dst += 3) {
            const QRgb c = table[IndexAt(src, x, handle->BitCount())];
            dst[0] = std::uint8_t(qBlue(c));
            dst[1] = std::uint8_t(qGreen(c));
            dst[2] = std::uint8_t(qRed(c));
        }
    }
    // The handle is replaced only once the whole new picture is built, so every failure leaves it
    // untouched.
    handle = std::move(converted);
    return true;
}

TDIBHandle StretchDIB(const TDIBMemory *handle, int width, int height, int /*flags*/)
{
    if (!handle || width <= 0 || height <= 0 || std::int64_t(width) * height > MaxPixels)
        return {};
    // Pictures with a table are expanded to RGB32 before the smooth scale, so the result is 24
    // bits whatever the input depth.
    if (handle->BitCount() != 24) {
        // Qt resamples only true colour smoothly; a palette would lose rows and columns.
        const QImage image = DIBToImage(*handle).convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            return {};
        return ImageToDIB(
            image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Scale the rows as they lie, bottom-up, without a full-size copy, and turn the small result
    // the right way up.
    return ImageToDIB(StoredRows(*handle)
                          .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .mirrored(false, true));
}

TDIBHandle RotateDIB(const TDIBMemory *handle, int tenthsOfDegree, QRgb background)
{
    if (!handle)
        return {};
    // Brings any angle into 0 to 3599: -900 gives (-900 + 3600) % 3600 = 2700.
    const int tenths = ((tenthsOfDegree % 3600) + 3600) % 3600;
    const QImage source = DIBToImage(*handle);
    if (source.isNull())
        return {};
    // Qt turns clockwise for positive angles because its y axis points down.
    const double qtAngle = -tenths / 10.0;
    // Quarter turns go through QImage::transformed, which moves whole pixels and keeps an indexed
    // image indexed, so ImageToDIB keeps the palette.
    if (tenths % 900 == 0)
        return ImageToDIB(tenths == 0 ? source : source.transformed(QTransform().rotate(qtAngle)));

    const double radians = qDegreesToRadians(double(tenths) / 10.0);
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    const double w = handle->Width();
    const double h = handle->Height();
    // The small tolerance keeps a turned size that is a whole number from growing by a pixel.
    const int turnedWidth = std::max(1, int(std::ceil(w * c + h * s - 1e-6)));
    const int turnedHeight = std::max(1, int(std::ceil(w * s + h * c - 1e-6)));
    if (std::int64_t(turnedWidth) * turnedHeight > MaxPixels)
        return {};
    // An RGB32 canvas is filled with the opaque background, and the picture is painted over it.
    QImage turned(turnedWidth, turnedHeight, QImage::Format_RGB32);
    if (turned.isNull())
        return {};
    turned.fill(QColor::fromRgb(qRed(background), qGreen(background), qBlue(background)));
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The origin moves to the canvas centre, the painter turns, and the picture is drawn offset by
    // half its size, so it turns about its own centre.
    painter.translate(turnedWidth / 2.0, turnedHeight / 2.0);
    painter.rotate(qtAngle);
    painter.drawImage(QPointF(-w / 2.0, -h / 2.0), source);
    painter.end();
    return ImageToDIB(turned);
}

bool StretchDIBBlt(QPainter &dc, int x, int y, int width, int height, const TDIBMemory *handle,
                   int sx, int sy, int sw, int sh)
{
    // The source rectangle is clipped to the picture. An empty destination, or a source lying
    // fully outside the picture, draws nothing and returns false.
    if (!handle || width <= 0 || height <= 0)
        return false;
    const QRect source =
        QRect(sx, sy, sw, sh).intersected(QRect(0, 0, handle->Width(), handle->Height()));
    if (source.isEmpty())
        return false;

    // save and restore bracket the render-hint and transform changes, so the caller's painter
    // comes back as it was.
    dc.save();
    // Colour on colour: whole rows and columns are dropped or repeated, never blended.
    dc.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect target(x, y, width, height);
    const QImage rows = StoredRows(*handle);
    if (!rows.isNull()) {
        // Draw straight from the rows, which lie bottom-up: mirror the destination about its
        // middle instead of copying the picture.
        dc.translate(0, 2.0 * y + height);
        dc.scale(1, -1);
        dc.drawImage(target, rows,
                     QRect(source.x(), handle->Height() - source.y() - source.height(),
                           source.width(), source.height()));
    } else {
        // 4-bit pictures have no view, so they are expanded into an Indexed8 copy first.
        dc.drawImage(target, DIBToImage(*handle), source);
    }
    dc.restore();
    return true;
}

void DIBFree(TDIBHandle &handle)
{
    handle.reset();
}

QImage DIBToImage(const TDIBMemory &picture)
{
    const int w = picture.Width();
    const int h = picture.Height();
    // 24-bit rows are unpacked into RGB32, with every pixel opaque.
    if (picture.BitCount() == 24) {
        QImage image(w, h, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        for (int y = 0; y < h; ++y) {
            const std::uint8_t *src = picture.ScanLine(y);
            auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x, src += 3)
                dst[x] = qRgb(src[2], src[1], src[0]);
        }
        return image;
    }
    // 1-, 4- and 8-bit rows are expanded to one byte per index, with the table padded to 256. As a
    // result, a 1- or 4-bit picture comes back as 8 bits if it goes through ImageToDIB.
    QImage image(w, h, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    QList<QRgb> table = FullColourTable(picture);
    table.resize(256, qRgb(0, 0, 0));
    image.setColorTable(table);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *src = picture.ScanLine(y);
        std::uint8_t *dst = image.scanLine(y);
        for (int x = 0; x < w; ++x)
            dst[x] = std::uint8_t(IndexAt(src, x, picture.BitCount()));
    }
    return image;
}

TDIBHandle ImageToDIB(const QImage &image)
{
    // Null images, and images above MaxPixels, give null.
    if (image.isNull() || std::int64_t(image.width()) * image.height() > MaxPixels)
        return {};
    TDIBHandle dib;
    const QList<QRgb> table = image.colorTable();
    // Indexed formats keep their palette only when they have a colour table. Grayscale8 gets a
    // 256-step grey table, since its byte is the grey level. Any other format, or a paletted block
    // that failed, falls through to 24 bits.
    switch (image.format()) {
    case QImage::Format_Indexed8:
        if (!table.isEmpty())
            dib = PalettedFromImage(image, 8, table);
        break;
    case QImage::Format_Mono:
        if (!table.isEmpty())
            dib = PalettedFromImage(image, 1, table);
        break;
    case QImage::Format_MonoLSB:
        if (!table.isEmpty())
            dib = PalettedFromImage(image.convertToFormat(QImage::Format_Mono), 1, table);
        break;
    case QImage::Format_Grayscale8: {
        QList<QRgb> grey(256);
        for (int i = 0; i < 256; ++i)
            grey[i] = qRgb(i, i, i);
        dib = PalettedFromImage(image, 8, grey);
        break;
    }
    default:
        break;
    }
    if (!dib)
        dib = TrueColourFromImage(image);
    // Dots per metre come from the image; SetResolution stores negatives as 0.
    if (dib)
        dib->SetResolution(image.dotsPerMeterX(), image.dotsPerMeterY());
    return dib;
}

} // namespace DIBLib
