#pragma once

#include "images/DIBLib.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdio>
#include <memory>
#include <vector>

class QSvgRenderer;

namespace DIBLib {

// Largest file the importer opens; far above any real logo, it only bounds the work on a
// hostile one.
inline constexpr std::int64_t MaxFileBytes = std::int64_t(256) << 20;

// Largest logo the importer decodes (width x height): 40 megapixels, an A4 page scanned at
// 600 dpi, far more than a card needs. Its 24-bit rows take 120 MB.
inline constexpr std::int64_t MaxImportPixels = 40'000'000;

// A picture may claim at most this many pixels per byte of its file, beyond a first megapixel
// that any file may have. Real pictures compress far less; a header that claims more is a lie
// that would make the importer allocate a huge picture for a few bytes of data.
inline constexpr std::int64_t MaxPixelsPerFileByte = 4096;
inline constexpr std::int64_t FreePixels = 1'000'000;

// A side longer than this is refused where a picture is reduced while it is read: the reducer's
// row buffers stay small whatever the file claims.
inline constexpr std::int64_t MaxReducedSide = 65535;

// Largest vector logo (SVG) file, and what its document may hold: elements counted with every
// reuse (<use>) expanded, and the depth of nested elements. Real logos have a few hundred
// elements; the caps bound the drawing work of a hostile file, which is paid at every paint.
inline constexpr std::int64_t MaxVectorFileBytes = std::int64_t(4) << 20;
inline constexpr std::int64_t MaxVectorElements = 20'000;
inline constexpr int MaxVectorDepth = 64;

// The boxes, in pixels of the finest print, that a logo may be drawn into. A picture is kept
// no larger than the box that shows it largest needs (aspect kept); more pixels would never
// reach the paper. Without boxes nothing is bounded.
class TLogoBounds
{
public:
    TLogoBounds() = default;
    explicit TLogoBounds(std::vector<QSize> boxes);
    bool Empty() const { return FBoxes.empty(); }
    // The size a picture of the given size is kept at: its own where no box needs less.
    QSize Fit(QSize picture) const;

private:
    std::vector<QSize> FBoxes;
};

// Why an import failed.
enum class TImportFailure
{
    None,
    Unreadable,      // no picture of a known format, damaged, or not a regular file
    FileTooLarge,    // more than MaxFileBytes
    PictureTooLarge, // more than MaxImportPixels, or more than its file can hold
};

// Whether a picture of width x height may be decoded from a file of fileBytes bytes.
TImportFailure CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t fileBytes);

// What a logo file gives: the picture's 24-bit (or palette) rows, and beside them the alpha
// plane of a transparent picture and the drawing of a vector one.
struct TImportedPicture
{
    TDIBHandle Picture;
    // One byte per pixel, rows top-down without padding; empty for an opaque picture. Where
    // it is set, the rows hold the pixels' own colours (white where fully transparent).
    QByteArray Alpha;
    // The SVG document of a vector logo; Picture is then a raster copy of it, kept for the
    // picture's proportions and every use that needs pixels.
    std::shared_ptr<QSvgRenderer> Vector;
    // The drawing fills with gradients or patterns, which Qt's PDF output draws at full
    // strength whatever the painter's opacity: such a drawing cannot be faded as vectors.
    bool VectorPaints = false;
};

// Reads a logo file: BMP, JPEG, TIFF, PNG or SVG, decided by the file's first bytes. A raster
// picture larger than bounds allow is reduced while it is decoded where the decoder can
// (JPEG by its own scaling, PNG by Qt's scaled reading, TIFF row by row through libtiff) and
// otherwise right after, so no more than the kept size plus a few rows is held at any time
// (a large BMP is read whole first). Failure as for ImportPicture.
TImportedPicture ImportLogo(const QString &fileName, const TLogoBounds &bounds,
                            TImportFailure *failure = nullptr);

// Reads a BMP, JPEG or TIFF file into a new picture. The format is decided by the file's first
// bytes, not its name. JPEG gives 24 bits (8 with a grey table for grey pictures), BMP and TIFF
// keep 1- and 8-bit palettes and give 24 bits otherwise. Null, quickly and without waiting on
// the file, for anything that is not a complete picture of one of these formats: a folder, a
// device or a pipe, an empty, truncated or corrupt file, or one beyond the limits above;
// failure, if given, then says why.
TDIBHandle ImportPicture(const QString &fileName, TImportFailure *failure = nullptr);

// The JPEG decoder on an open file (read from its current position) of fileBytes bytes. Null
// on any error; failure says why. bounds reduce the picture while it is decoded.
TDIBHandle DecodeJpeg(std::FILE *file, std::int64_t fileBytes, TImportFailure &failure,
                      const TLogoBounds &bounds = {});

// The TIFF decoder, reducing to target row by row (the whole file is never held decoded).
// Takes the descriptor. Null on any error.
TImportedPicture DecodeTiffReduced(int fd, QSize size, QSize target, TImportFailure &failure);

// An SVG logo from a file's bytes, checked against the caps above before it is parsed for
// drawing; rasterised for its pixel uses at the size bounds give its proportions.
TImportedPicture DecodeSvg(const QByteArray &data, const TLogoBounds &bounds,
                           TImportFailure &failure);

// Averages a picture down to a smaller size from its rows, fed one by one from the top, so
// the whole picture never needs to be in memory. Transparency is averaged with the colours
// weighted by it.
class TBoxReducer
{
public:
    TBoxReducer(int width, int height, QSize target);
    // The next source row, width straight (not premultiplied) ARGB pixels.
    void AddRow(const QRgb *row);
    // The reduced picture (Format_ARGB32) once every row was added; null otherwise.
    QImage Result() const;

private:
    void FlushRow();

    int FWidth, FHeight;
    int FRow = 0;
    int FOutRow = 0;
    std::vector<int> FColumnEnd; // first source column after each target column
    std::vector<std::uint64_t> FSums; // per target column: alpha, red, green, blue (weighted)
    QImage FOut;
};

// The imported form of a decoded image: palettes kept where it is opaque; a transparent one
// gets the alpha plane beside its rows where keepAlpha, else it is laid over white.
TImportedPicture FromImage(const QImage &image, bool keepAlpha);

} // namespace DIBLib
