#pragma once

#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <memory>

class QImage;
class QPainter;

// A small device-independent-bitmap library: a picture is one memory block holding a 40-byte
// information header, a colour table for 1, 4 and 8 bits per pixel, and the pixel rows. Rows run
// bottom-up (the first row in memory is the lowest line of the picture), each padded to a
// multiple of 4 bytes; a 24-bit row holds blue, green, red per pixel. The lookup-table filter and
// the importers write this layout directly, so it is fixed here and nowhere else.
namespace DIBLib {

// The 40-byte bitmap information header, in host byte order at the start of the block.
struct TBitmapInfoHeader
{
    std::uint32_t Size = 0;         // 40
    std::int32_t Width = 0;         // pixels
    std::int32_t Height = 0;        // pixels; positive: rows stored bottom-up
    std::uint16_t Planes = 0;       // 1
    std::uint16_t BitCount = 0;     // 1, 4, 8 or 24
    std::uint32_t Compression = 0;  // 0: uncompressed
    std::uint32_t SizeImage = 0;    // bytes of pixel data: stride x height
    std::int32_t XPelsPerMeter = 0; // resolution of the source file, 0 when unknown
    std::int32_t YPelsPerMeter = 0;
    std::uint32_t ClrUsed = 0; // entries of the colour table (0 for 24 bits)
    std::uint32_t ClrImportant = 0;
};
static_assert(sizeof(TBitmapInfoHeader) == 40, "the header is exactly 40 bytes");

inline constexpr std::uint32_t InfoHeaderSize = 40;

// Largest picture the library builds: about 300 MB of 24-bit rows. Imports refuse larger ones
// before they decode, so a hostile file cannot exhaust memory.
inline constexpr std::int64_t MaxPixels = 100'000'000;

// Bytes of one row: whole 32-bit words.
constexpr std::int64_t RowStride(std::int64_t width, int bitCount)
{
    return ((width * bitCount + 31) / 32) * 4;
}

// One picture: the header, the colour table and the rows in one block that it owns.
class TDIBMemory
{
public:
    // A zero-filled picture, or null when the size is invalid, too large or memory runs out.
    // colours is the colour-table length for 1, 4 and 8 bits (at most 2^bits), ignored for 24.
    static std::unique_ptr<TDIBMemory> Allocate(int width, int height, int bitCount,
                                                int colours = 0);

    TBitmapInfoHeader Header() const;
    void SetResolution(std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int BitCount() const { return FBitCount; }
    int ColourCount() const { return FColours; }
    std::int64_t Stride() const { return RowStride(FWidth, FBitCount); }

    QRgb Colour(int index) const; // opaque; black outside the table
    void SetColour(int index, QRgb colour);

    // The whole block and the start of the pixel rows.
    std::uint8_t *Data() { return FData.get(); }
    const std::uint8_t *Data() const { return FData.get(); }
    std::size_t Size() const { return FSize; }
    std::uint8_t *Bits();
    const std::uint8_t *Bits() const;
    // Row y of the picture counted from the top.
    std::uint8_t *ScanLine(int y) { return Bits() + (FHeight - 1 - y) * Stride(); }
    const std::uint8_t *ScanLine(int y) const { return Bits() + (FHeight - 1 - y) * Stride(); }

private:
    struct TFree
    {
        void operator()(std::uint8_t *p) const;
    };
    TDIBMemory() = default;
    std::size_t PixelOffset() const { return InfoHeaderSize + 4u * std::size_t(FColours); }

    std::unique_ptr<std::uint8_t, TFree> FData;
    std::size_t FSize = 0;
    int FWidth = 0;
    int FHeight = 0;
    int FBitCount = 0;
    int FColours = 0;
};

// The handle of a picture: its one owner. Null is "no picture".
using TDIBHandle = std::unique_ptr<TDIBMemory>;

// Copies the picture's information header into buffer (at most size bytes). False without a
// picture; the buffer is then left alone.
bool DIBInfo(const TDIBMemory *handle, void *buffer, std::size_t size);

// A new, independent picture equal to handle's; null without a picture or memory.
TDIBHandle CopyHandle(const TDIBMemory *handle);

// Converts the picture to bitCount bits per pixel; only 24 is supported. The handle may be
// replaced (the old picture is released). False and unchanged when it cannot convert.
bool ConvertDIB(TDIBHandle &handle, int bitCount, int flags);

// A new 24-bit picture resampled (area-averaged) to width x height; null on invalid sizes or
// without memory.
TDIBHandle StretchDIB(const TDIBMemory *handle, int width, int height, int flags);

// A new picture turned by tenths of a degree, counter-clockwise positive on the page, enlarged
// to the turned bounds with the uncovered area in background. Quarter turns move pixels exactly
// (a palette stays a palette, at 8 bits); other angles are resampled smoothly and give 24 bits.
// The input stays the caller's.
TDIBHandle RotateDIB(const TDIBMemory *handle, int tenthsOfDegree, QRgb background);

// Draws the source rectangle (sx, sy, sw, sh; pixels, counted from the picture's top) into the
// destination rectangle of the device, copying and without blending when stretching: whole rows
// and columns are dropped or repeated. The painter's state is restored. False when nothing was
// drawn.
bool StretchDIBBlt(QPainter &dc, int x, int y, int width, int height, const TDIBMemory *handle,
                   int sx, int sy, int sw, int sh);

// Releases the picture; the handle becomes null.
void DIBFree(TDIBHandle &handle);

// Conversions between pictures and QImage, top-down. DIBToImage gives Format_RGB32 for 24 bits
// and Format_Indexed8 with the colour table otherwise. ImageToDIB keeps 1- and 8-bit palettes
// and gives 24 bits for everything else; transparency is laid over white, the colour of a card.
QImage DIBToImage(const TDIBMemory &picture);
// The stored rows as an image that shares the block's memory: bottom-up, so upside down.
// Null for 4 bits per pixel, which QImage cannot hold. Valid while the block lives.
QImage StoredRows(const TDIBMemory &picture);
TDIBHandle ImageToDIB(const QImage &image);

} // namespace DIBLib
