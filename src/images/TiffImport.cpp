#include "images/ImageImport.h"

#include <tiffio.h>

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

namespace DIBLib {

namespace {

// libtiff may allocate one block at most this large (a strip or tile of compressed data, a
// row buffer); beyond it the file is refused rather than memory taken.
constexpr tmsize_t MaxTiffBlock = tmsize_t(32) << 20;

int QuietTiffMessage(TIFF *, void *, const char *, const char *, va_list)
{
    return 1; // handled: nothing is printed
}

struct TTiffCloser
{
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
using TTiffHandle = std::unique_ptr<TIFF, TTiffCloser>;

// The layout of the rows a scanline read gives, for the common kinds of picture: grey and
// bilevel, palette, RGB, each with or without an alpha sample. Anything else (CMYK, Lab,
// planes stored apart, tiles, old-style JPEG) goes through libtiff's RGBA reader.
struct TRowFormat
{
    int Bits = 0;
    int Samples = 0;
    int Photometric = 0;
    bool Alpha = false;       // the sample after the colour samples is transparency
    bool Associated = false;  // ... premultiplied
    const uint16_t *Map[3] = {};
};

bool ScanlineFormat(TIFF *tiff, TRowFormat &f)
{
    uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, compression = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    if (TIFFIsTiled(tiff) || planar != PLANARCONFIG_CONTIG || compression == COMPRESSION_OJPEG)
        return false;
    if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) {
        // The JPEG codec turns the colours into RGB itself.
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        photometric = PHOTOMETRIC_RGB;
    }
    uint16_t extraCount = 0;
    uint16_t *extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    const int colours = photometric == PHOTOMETRIC_RGB ? 3 : 1;
    if (samples < colours || samples > colours + extraCount)
        return false;
    f.Bits = bits;
    f.Samples = samples;
    f.Photometric = photometric;
    if (samples > colours && extra) {
        f.Alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
        f.Associated = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        return (samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16)) ||
               (bits == 8 || bits == 16);
    case PHOTOMETRIC_RGB:
        return bits == 8 || bits == 16;
    case PHOTOMETRIC_PALETTE:
        return samples == 1 && bits <= 8 &&
               TIFFGetField(tiff, TIFFTAG_COLORMAP, &f.Map[0], &f.Map[1], &f.Map[2]) == 1;
    default:
        return false;
    }
}

// Sample i of a row, scaled to 0..255.
int SampleAt(const uint8_t *row, std::int64_t i, int bits)
{
    switch (bits) {
    case 16: {
        uint16_t v;
        std::memcpy(&v, row + 2 * i, 2); // libtiff gives samples in the machine's order
        return v >> 8;
    }
    case 8:
        return row[i];
    default: {
        const std::int64_t bit = i * bits;
        const int v = (row[bit >> 3] >> (8 - bits - int(bit & 7))) & ((1 << bits) - 1);
        return v * 255 / ((1 << bits) - 1);
    }
    }
}

// Index i of a palette row, unscaled.
int IndexAt(const uint8_t *row, std::int64_t i, int bits)
{
    if (bits == 8)
        return row[i];
    const std::int64_t bit = i * bits;
    return (row[bit >> 3] >> (8 - bits - int(bit & 7))) & ((1 << bits) - 1);
}

void ConvertRow(const TRowFormat &f, const uint8_t *in, int width, QRgb *out)
{
    const int s = f.Samples;
    for (int x = 0; x < width; ++x) {
        const std::int64_t i = std::int64_t(x) * s;
        int r, g, b;
        int a = 255;
        if (f.Photometric == PHOTOMETRIC_PALETTE) {
            const int index = IndexAt(in, x, f.Bits);
            r = f.Map[0][index] >> 8;
            g = f.Map[1][index] >> 8;
            b = f.Map[2][index] >> 8;
        } else if (f.Photometric == PHOTOMETRIC_RGB) {
            r = SampleAt(in, i, f.Bits);
            g = SampleAt(in, i + 1, f.Bits);
            b = SampleAt(in, i + 2, f.Bits);
            if (f.Alpha)
                a = SampleAt(in, i + 3, f.Bits);
        } else {
            r = SampleAt(in, i, f.Bits);
            if (f.Photometric == PHOTOMETRIC_MINISWHITE)
                r = 255 - r;
            g = b = r;
            if (f.Alpha)
                a = SampleAt(in, i + 1, f.Bits);
        }
        if (f.Associated && a > 0 && a < 255) {
            r = std::min(255, r * 255 / a);
            g = std::min(255, g * 255 / a);
            b = std::min(255, b * 255 / a);
        }
        out[x] = qRgba(r, g, b, a);
    }
}

// libtiff's RGBA pixels (red in the low byte) as QRgb.
QRgb FromAbgr(uint32_t p)
{
    return qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
}

bool ReadScanlines(TIFF *tiff, const TRowFormat &format, int width, int height,
                   TBoxReducer &reducer)
{
    const tmsize_t rowBytes = TIFFScanlineSize(tiff);
    if (rowBytes <= 0 || rowBytes > MaxTiffBlock)
        return false;
    std::vector<uint8_t> row(std::size_t(rowBytes) + 8);
    std::vector<QRgb> pixels(static_cast<std::size_t>(width) + 0);
    for (int y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, row.data(), uint32_t(y)) != 1)
            return false;
        ConvertRow(format, row.data(), width, pixels.data());
        reducer.AddRow(pixels.data());
    }
    return true;
}

// Through libtiff's RGBA reader, a band of rows (a strip, or a row of tiles) at a time. Its
// bands come bottom-up.
bool ReadRgbaBands(TIFF *tiff, int width, int height, TBoxReducer &reducer)
{
    char message[1024];
    if (!TIFFRGBAImageOK(tiff, message))
        return false;
    const bool tiled = TIFFIsTiled(tiff);
    uint32_t tileWidth = 0, bandRows = 0;
    if (tiled) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &bandRows);
        if (tileWidth == 0 || std::int64_t(tileWidth) * bandRows * 4 > MaxTiffBlock)
            return false;
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &bandRows);
        bandRows = std::min<uint32_t>(bandRows, uint32_t(height));
    }
    if (bandRows == 0)
        return false;
    const std::int64_t bandWidth = tiled ? std::int64_t(
                                               (width + tileWidth - 1) / tileWidth) * tileWidth
                                         : width;
    if (bandWidth * bandRows * 4 > MaxTiffBlock)
        return false;
    std::vector<uint32_t> band(std::size_t(bandWidth * bandRows));
    std::vector<uint32_t> tile(tiled ? std::size_t(tileWidth) * bandRows : 0);
    std::vector<QRgb> pixels(static_cast<std::size_t>(width) + 0);
    for (uint32_t top = 0; top < uint32_t(height); top += bandRows) {
        const uint32_t rows = std::min<uint32_t>(bandRows, uint32_t(height) - top);
        if (tiled) {
            for (uint32_t left = 0; left < uint32_t(width); left += tileWidth) {
                if (!TIFFReadRGBATile(tiff, left, top, tile.data()))
                    return false;
                // A tile comes bottom-up, full size even at the picture's edges.
                for (uint32_t r = 0; r < rows; ++r)
                    std::copy_n(&tile[std::size_t(bandRows - 1 - r) * tileWidth], tileWidth,
                                &band[std::size_t(r) * bandWidth + left]);
            }
            for (uint32_t r = 0; r < rows; ++r) {
                for (int x = 0; x < width; ++x)
                    pixels[std::size_t(x)] = FromAbgr(band[std::size_t(r) * bandWidth + x]);
                reducer.AddRow(pixels.data());
            }
        } else {
            if (!TIFFReadRGBAStrip(tiff, top, band.data()))
                return false;
            for (uint32_t r = 0; r < rows; ++r) {
                const uint32_t *src = &band[std::size_t(rows - 1 - r) * width];
                for (int x = 0; x < width; ++x)
                    pixels[std::size_t(x)] = FromAbgr(src[x]);
                reducer.AddRow(pixels.data());
            }
        }
    }
    return true;
}

} // namespace

TImportedPicture DecodeTiffReduced(int fd, QSize size, QSize target, TImportFailure &failure)
{
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options) {
        ::close(fd);
        return {};
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, MaxTiffBlock);
    TIFFOpenOptionsSetErrorHandlerExtR(options, QuietTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, QuietTiffMessage, nullptr);
    // "m": read, not map, so that a file cut short is an error and not a fault.
    TTiffHandle tiff(TIFFFdOpenExt(fd, "logo", "rm", options));
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        ::close(fd);
        return {};
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    // Qt's reader measured the same directory; anything else is a file that changed or lies.
    if (int(width) != size.width() || int(height) != size.height())
        return {};
    TBoxReducer reducer(int(width), int(height), target);
    TRowFormat format;
    const bool read = ScanlineFormat(tiff.get(), format)
                          ? ReadScanlines(tiff.get(), format, int(width), int(height), reducer)
                          : ReadRgbaBands(tiff.get(), int(width), int(height), reducer);
    if (!read)
        return {};
    (void)failure;
    // Transparency is laid over white, as for every TIFF.
    return FromImage(reducer.Result(), false);
}

} // namespace DIBLib
