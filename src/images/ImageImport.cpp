/*
 * Opens a picture file, decides its kind from its first bytes, and decodes it into a DIBLib
 * picture, reduced where needed to fit the largest of a set of boxes. ImportFile checks the opened
 * descriptor, reads up to 4096 leading bytes, and hands the descriptor to the JPEG, BMP, Qt or SVG
 * path. ImportLogo wraps that call and reports memory exhaustion and unexplained failures as
 * Unreadable. Reductions feed rows top-down into a TBoxReducer. FromImage turns the final image
 * into a picture, adding a separate alpha plane when transparency is kept.
 */
#include "images/ImageImport.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DIBLib {

namespace {

// ImportFile refuses Unknown; every other kind picks its own reading path.
enum class TPictureKind
{
    Unknown,
    Jpeg,
    Bmp,
    Tiff,
    Png,
    Svg
};

// The first bytes decide, so a renamed file still opens and a foreign one is refused.
TPictureKind Sniff(const std::uint8_t *head, std::size_t size)
{
    // Each test first checks that enough bytes were read, so a file shorter than a signature falls
    // through to the later tests.
    if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return TPictureKind::Jpeg;
    if (size >= 2 && head[0] == 'B' && head[1] == 'M')
        return TPictureKind::Bmp;
    // Classic and big TIFF, little- and big-endian.
    if (size >= 4 &&
        ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
         (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43))))
        return TPictureKind::Tiff;
    if (size >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0)
        return TPictureKind::Png;
    // An SVG is XML text: markup first (after a byte-order mark and blanks), and its root
    // element early on; the SVG reader checks the rest.
    std::size_t i = size >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (i < size && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    // The search for "<svg" covers every byte read, not only those after the first '<', so an XML
    // declaration or document type may come first. Text with markup but no such tag stays Unknown.
    if (i < size && head[i] == '<' &&
        QByteArray::fromRawData(reinterpret_cast<const char *>(head), qsizetype(size))
            .contains("<svg"))
        return TPictureKind::Svg;
    return TPictureKind::Unknown;
}

// Fields are built byte by byte from little-endian order, so the result depends neither on host
// byte order nor on alignment.
std::uint32_t LittleEndian32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t LittleEndian16(const std::uint8_t *p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// Qt's BMP reader fills whatever a truncated file lacks and reports success, so the headers are
// checked here first: sane size and depth, and pixel data that fits in the file.
// What a BMP's headers say, as far as reading its rows needs.
struct TBmpLayout
{
    std::int64_t PixelOffset = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0; // rows, whichever way they run
    bool TopDown = false;
    int BitCount = 0;
    std::uint32_t Compression = 0;
    // Right after the file header and the info header: 14 + header size.
    std::int64_t PaletteOffset = 0;
    int PaletteEntries = 0;
    // 3 for the triples of the 12-byte core header, 4 for every larger header.
    int PaletteEntrySize = 4;
};

// Returns true only when the headers are readable, the size passes CheckPictureSize, the depth and
// compression are known, and the pixel data ends inside the file. failure is set only by the size
// check; other refusals leave it as it was. layout is filled before the later checks and means
// something only on true.
bool BmpIsComplete(const std::uint8_t *head, std::size_t size, std::int64_t fileSize,
                   TImportFailure &failure, TBmpLayout *layout = nullptr)
{
    constexpr std::size_t FileHeader = 14;
    // 26 bytes: the 14-byte file header plus the smallest, 12-byte, info header.
    if (size < FileHeader + 12)
        return false;
    const std::int64_t pixelOffset = LittleEndian32(head + 10);
    const std::uint32_t headerSize = LittleEndian32(head + 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::int64_t imageSize = 0;
    // The 12-byte header holds unsigned 16-bit sizes at offsets 18 and 20 and the depth at 24.
    // Headers of 40 to 124 bytes hold signed 32-bit sizes at 18 and 22, depth at 28, compression
    // at 30 and image size at 34. Any other header size is refused.
    if (headerSize == 12) {
        width = LittleEndian16(head + 18);
        height = LittleEndian16(head + 20);
        bitCount = LittleEndian16(head + 24);
    } else if (headerSize >= 40 && headerSize <= 124 && size >= FileHeader + 40) {
        width = std::int32_t(LittleEndian32(head + 18));
        height = std::int32_t(LittleEndian32(head + 22));
        bitCount = LittleEndian16(head + 28);
        compression = LittleEndian32(head + 30);
        imageSize = LittleEndian32(head + 34);
    } else {
        return false;
    }
    // A negative height means the rows are stored top-down: -100 gives 100 rows with TopDown set.
    const bool topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0)
        return false;
    if (layout) {
        layout->PixelOffset = pixelOffset;
        layout->Width = width;
        layout->Height = height;
        layout->TopDown = topDown;
        layout->BitCount = bitCount;
        layout->Compression = compression;
        layout->PaletteOffset = std::int64_t(FileHeader + headerSize);
        layout->PaletteEntrySize = headerSize == 12 ? 3 : 4;
        const std::uint32_t used = headerSize >= 40 ? LittleEndian32(head + 46) : 0;
        // The table length is the colours-used field when it lies between 1 and 2^bits - 1, and
        // 2^bits otherwise. At 8 bits, 0 used gives 256 and 16 used gives 16. Depths above 8 have
        // no table.
        layout->PaletteEntries =
            bitCount <= 8 ? int(used > 0 && used < (1u << bitCount) ? used : 1u << bitCount) : 0;
    }
    failure = CheckPictureSize(width, height, fileSize);
    if (failure != TImportFailure::None)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return false;
    // The pixel data must start after the headers and inside the file.
    if (pixelOffset < std::int64_t(FileHeader + headerSize) || pixelOffset >= fileSize)
        return false;
    switch (compression) {
    case 0: // uncompressed
    case 3: // bit fields
    case 6: // bit fields with alpha
        // Uncompressed and bit-field rows fill stride x height bytes: width 10 at 24 bits with 3
        // rows needs 32 * 3 = 96 bytes after the offset. Run-length data is checked against the
        // header's stated image size instead.
        return pixelOffset + RowStride(width, bitCount) * height <= fileSize;
    case 1: // run-length, 8 bits
    case 2: // run-length, 4 bits
        return pixelOffset + imageSize <= fileSize;
    default:
        return false;
    }
}

// Owns a file descriptor until it is handed on.
class TDescriptor
{
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    ~TDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescriptor(const TDescriptor &) = delete;
    TDescriptor &operator=(const TDescriptor &) = delete;
    int Get() const { return FFd; }
    // Release hands the descriptor on and leaves -1, so the destructor then closes nothing.
    int Release()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }

private:
    int FFd;
};

// Feeds an image to a reducer a band of rows at a time, so that no second full-size copy of
// another pixel format is made.
QImage ReduceImage(const QImage &image, QSize target)
{
    // Each 64-row band is copied and converted to ARGB32, so only one band of converted pixels
    // exists beside the source. A failed conversion, or a reducer that refused its sizes, gives a
    // null image.
    TBoxReducer reducer(image.width(), image.height(), target);
    constexpr int BandRows = 64;
    for (int top = 0; top < image.height(); top += BandRows) {
        const int rows = std::min(BandRows, image.height() - top);
        const QImage band =
            image.copy(0, top, image.width(), rows).convertToFormat(QImage::Format_ARGB32);
        if (band.isNull())
            return {};
        for (int y = 0; y < rows; ++y)
            reducer.AddRow(reinterpret_cast<const QRgb *>(band.constScanLine(y)));
    }
    return reducer.Result();
}

// Reads BMP, TIFF or PNG through Qt on the descriptor, which it takes over. failure is set only by
// the size checks; other refusals return an empty picture and leave it unchanged.
TImportedPicture ReadWithQt(TDescriptor &fd, const char *format, std::int64_t fileBytes,
                            const TLogoBounds &bounds, TImportFailure &failure)
{
    QFile file;
    // TIFF pictures that need reducing are read again, row by row, through libtiff.
    const bool tiff = std::strcmp(format, "tiff") == 0;
    // libtiff needs its own descriptor for a later pass, so one is duplicated before QFile takes
    // the original. Other formats keep -1 and own nothing.
    TDescriptor again(tiff ? ::dup(fd.Get()) : -1);
    const int raw = fd.Release();
    // AutoCloseHandle makes QFile close raw. When open fails, raw is closed here instead, since fd
    // has already let go of it.
    if (!file.open(raw, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(raw);
        return {};
    }
    QImageReader reader(&file, format);
    // The first bytes chose the format; no other reader gets to guess.
    reader.setAutoDetectImageFormat(false);
    // size reads only the header, so a picture is refused on its stated size before any pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    failure = CheckPictureSize(size.width(), size.height(), fileBytes);
    if (failure != TImportFailure::None)
        return {};
    const QSize target = bounds.Fit(size);
    const bool reduce = target != size;
    // A picture that must be reduced is also limited to MaxReducedSide on each side; one that
    // already fits is not.
    if (reduce && (size.width() > MaxReducedSide || size.height() > MaxReducedSide)) {
        failure = TImportFailure::PictureTooLarge;
        return {};
    }
    if (reduce && tiff) {
        file.close();
        // A duplicated descriptor shares its file offset with the one Qt has read from, so it is
        // rewound to the start before libtiff uses it.
        if (again.Get() < 0 || ::lseek(again.Get(), 0, SEEK_SET) != 0)
            return {};
        return DecodeTiffReduced(again.Release(), size, target, failure);
    }
    // PNG reduces while it decodes, row by row.
    const bool scaledRead =
        reduce && reader.supportsOption(QImageIOHandler::ScaledSize) && std::strcmp(format, "png") == 0;
    if (scaledRead)
        reader.setScaledSize(target);
    // Qt's own guard refuses decoded images above its limit; it must admit every picture below
    // MaxImportPixels, even at 16 bits per channel, while still stopping a lying header.
    constexpr int NeededMegabytes = int(MaxImportPixels * 8 / (1024 * 1024)) + 1;
    // 8 bytes per pixel covers four channels of 16 bits. The limit is only ever raised here, and
    // it is static, so it applies to every QImageReader in the process.
    if (QImageReader::allocationLimit() < NeededMegabytes)
        QImageReader::setAllocationLimit(NeededMegabytes);
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.size() != (scaledRead ? target : size))
        return {};
    // Formats that Qt cannot scale while reading are decoded at full size and then box-reduced.
    if (reduce && !scaledRead)
        image = ReduceImage(image, target);
    // BMP and TIFF lay transparency over white as they always did.
    return FromImage(image, std::strcmp(format, "png") == 0);
}

// pread reads at the given offset without moving the file position, and a short read loops for the
// rest. An interrupted call is retried; end of file or any other error gives false.
bool ReadFully(int fd, void *buffer, std::size_t size, std::int64_t offset)
{
    auto *p = static_cast<std::uint8_t *>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(fd, p, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        size -= std::size_t(got);
        offset += got;
    }
    return true;
}

// An uncompressed BMP of 1, 4, 8, 24 or 32 bits reduced while it is read, a row at a time
// straight from the file: a picture of 40 megapixels never takes 160 MB on its way to a logo.
TImportedPicture ReduceBmp(int fd, const TBmpLayout &bmp, QSize target)
{
    // The palette has at least one entry, so the lookup always has a table, even at 24 or 32 bits.
    // Raw entries are 3 or 4 bytes, blue first.
    std::vector<QRgb> palette(std::size_t(std::max(bmp.PaletteEntries, 1)), qRgb(0, 0, 0));
    if (bmp.PaletteEntries > 0) {
        std::vector<std::uint8_t> raw(std::size_t(bmp.PaletteEntries * bmp.PaletteEntrySize));
        // The table must end before the pixel data begins, or the file is refused.
        if (bmp.PaletteOffset + std::int64_t(raw.size()) > bmp.PixelOffset ||
            !ReadFully(fd, raw.data(), raw.size(), bmp.PaletteOffset))
            return {};
        for (int i = 0; i < bmp.PaletteEntries; ++i) {
            const std::uint8_t *e = &raw[std::size_t(i * bmp.PaletteEntrySize)];
            palette[std::size_t(i)] = qRgb(e[2], e[1], e[0]);
        }
    }
    const int width = int(bmp.Width);
    const int height = int(bmp.Height);
    const std::int64_t stride = RowStride(bmp.Width, bmp.BitCount);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride) + 0);
    std::vector<QRgb> pixels(static_cast<std::size_t>(width) + 0);
    // Indices past the file's table read black: a 4-bit file with 6 entries maps indices 6 to 15
    // to black.
    const auto colour = [&palette](int index) {
        return index < int(palette.size()) ? palette[std::size_t(index)] : qRgb(0, 0, 0);
    };
    TBoxReducer reducer(width, height, target);
    for (int y = 0; y < height; ++y) {
        // The top row of a bottom-up file is its last stored row, so height 100 and y 0 read
        // stored row 99. Each row is read at its own offset, so the reducer always gets rows
        // top-down.
        const int stored = bmp.TopDown ? y : height - 1 - y;
        if (!ReadFully(fd, row.data(), row.size(), bmp.PixelOffset + stored * stride))
            return {};
        const std::uint8_t *in = row.data();
        for (int x = 0; x < width; ++x) {
            switch (bmp.BitCount) {
            case 1:
                pixels[std::size_t(x)] = colour((in[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                pixels[std::size_t(x)] = colour((x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4));
                break;
            case 8:
                pixels[std::size_t(x)] = colour(in[x]);
                break;
            case 24:
                pixels[std::size_t(x)] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
                break;
            default: // 32: the fourth byte is unused without bit fields
                pixels[std::size_t(x)] = qRgb(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
                break;
            }
        }
        reducer.AddRow(pixels.data());
    }
    // Every pixel fed was opaque, so FromImage is not asked to keep alpha.
    return FromImage(reducer.Result(), false);
}

TImportedPicture ReadSvg(TDescriptor &fd, std::int64_t fileBytes, const TLogoBounds &bounds,
                         TImportFailure &failure)
{
    // SVG files above MaxVectorFileBytes are refused before any of them is read.
    if (fileBytes > MaxVectorFileBytes) {
        failure = TImportFailure::FileTooLarge;
        return {};
    }
    QFile file;
    const int raw = fd.Release();
    if (!file.open(raw, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(raw);
        return {};
    }
    // Reads at most one byte past the limit and requires exactly the size fstat reported, so a
    // file that grew or shrank since then is refused.
    const QByteArray data = file.read(MaxVectorFileBytes + 1);
    if (data.size() != fileBytes)
        return {};
    return DecodeSvg(data, bounds, failure);
}

TImportedPicture ImportFile(const QString &fileName, const TLogoBounds &bounds,
                            TImportFailure &failure)
{
    if (fileName.isEmpty())
        return {};
    // Non-blocking open: opening a pipe for reading would otherwise wait for a writer. The type
    // is then checked on the opened file itself, so it cannot be swapped after the check.
    TDescriptor fd(::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        return {};
    struct stat status;
    // Only regular, non-empty files go on; directories, devices and pipes stop here.
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return {};
    if (status.st_size > MaxFileBytes) {
        failure = TImportFailure::FileTooLarge;
        return {};
    }
    // Clearing O_NONBLOCK makes later reads wait for data as on an ordinary descriptor.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags == -1 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) == -1)
        return {};

    // Enough for an SVG's root element behind its XML declaration and document type.
    std::uint8_t head[4096];
    ssize_t got;
    do {
        // One positional read of up to 4096 bytes at offset 0. A shorter file gives fewer bytes,
        // and Sniff sees only those.
        got = ::pread(fd.Get(), head, sizeof head, 0);
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return {};

    switch (Sniff(head, std::size_t(got))) {
    case TPictureKind::Jpeg: {
        // The FILE takes over the descriptor, so fd lets go only after fdopen succeeds; fclose
        // then closes both.
        std::FILE *file = ::fdopen(fd.Get(), "rb");
        if (!file)
            return {};
        fd.Release();
        TImportedPicture picture;
        picture.Picture = DecodeJpeg(file, status.st_size, failure, bounds);
        std::fclose(file);
        return picture;
    }
    case TPictureKind::Bmp: {
        TBmpLayout layout;
        if (!BmpIsComplete(head, std::size_t(got), status.st_size, failure, &layout))
            return {};
        const QSize size(int(layout.Width), int(layout.Height));
        const QSize target = bounds.Fit(size);
        // Reduction while reading covers uncompressed BMPs of 1, 4, 8, 24 and 32 bits. Run-length,
        // bit-field and 16-bit files go through Qt, which reduces after decoding.
        if (target != size && layout.Compression == 0 && layout.BitCount != 16) {
            if (layout.Width > MaxReducedSide || layout.Height > MaxReducedSide) {
                failure = TImportFailure::PictureTooLarge;
                return {};
            }
            // ReduceBmp reads through the descriptor without taking it, and fd closes it on
            // return.
            return ReduceBmp(fd.Get(), layout, target);
        }
        return ReadWithQt(fd, "bmp", status.st_size, bounds, failure);
    }
    case TPictureKind::Tiff:
        return ReadWithQt(fd, "tiff", status.st_size, bounds, failure);
    case TPictureKind::Png:
        return ReadWithQt(fd, "png", status.st_size, bounds, failure);
    case TPictureKind::Svg:
        return ReadSvg(fd, status.st_size, bounds, failure);
    case TPictureKind::Unknown:
        break;
    }
    return {};
}

} // namespace

TImportFailure CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t fileBytes)
{
    // Non-positive sizes count as Unreadable, not too large.
    if (width <= 0 || height <= 0)
        return TImportFailure::Unreadable;
    const std::int64_t pixels = width * height; // both below 2^32: no overflow
    // A picture may hold at most FreePixels plus MaxPixelsPerFileByte pixels for each byte of its
    // file, so a small file that claims a huge size fails before any decoding.
    if (pixels > MaxImportPixels || pixels > FreePixels + MaxPixelsPerFileByte * fileBytes)
        return TImportFailure::PictureTooLarge;
    return TImportFailure::None;
}

TImportedPicture ImportLogo(const QString &fileName, const TLogoBounds &bounds,
                            TImportFailure *failure)
{
    TImportFailure reason = TImportFailure::None;
    TImportedPicture picture;
    // Memory exhaustion anywhere in the import becomes an empty picture, reported as Unreadable
    // unless a reason was already set.
    try {
        picture = ImportFile(fileName, bounds, reason);
    } catch (const std::bad_alloc &) {
        picture = {};
    }
    // A result without a picture is cleared, alpha plane included. On success, failure is reported
    // as None whatever a path set earlier.
    if (!picture.Picture) {
        picture = {};
        if (reason == TImportFailure::None)
            reason = TImportFailure::Unreadable;
    }
    if (failure)
        *failure = picture.Picture ? TImportFailure::None : reason;
    return picture;
}

TDIBHandle ImportPicture(const QString &fileName, TImportFailure *failure)
{
    // The picture is moved out of the TImportedPicture, and any alpha plane is dropped.
    return std::move(ImportLogo(fileName, TLogoBounds(), failure).Picture);
}

TLogoBounds::TLogoBounds(std::vector<QSize> boxes)
{
    // Boxes with a zero or negative side are dropped. A list with no valid box then acts as no
    // boxes, and Fit returns every picture as it is.
    for (const QSize &box : boxes)
        if (box.width() > 0 && box.height() > 0)
            FBoxes.push_back(box);
}

QSize TLogoBounds::Fit(QSize picture) const
{
    if (FBoxes.empty() || picture.isEmpty())
        return picture;
    // The largest scale at which the picture appears in any box, drawn whole inside it.
    double scale = 0;
    for (const QSize &box : FBoxes)
        scale = std::max(scale, std::min(double(box.width()) / picture.width(),
                                         double(box.height()) / picture.height()));
    // Example: 2000 x 1000 with boxes 400 x 400 and 300 x 600. The scales are min(0.2, 0.4) = 0.2
    // and min(0.15, 0.6) = 0.15, and the larger, 0.2, gives 400 x 200. A picture that fits some
    // box whole is never enlarged.
    if (scale >= 1.0)
        return picture;
    // Rounds up, less a hair so that exact products do not grow, and keeps each side between 1 and
    // the original.
    return QSize(std::clamp(int(std::ceil(picture.width() * scale - 1e-9)), 1, picture.width()),
                 std::clamp(int(std::ceil(picture.height() * scale - 1e-9)), 1, picture.height()));
}

TBoxReducer::TBoxReducer(int width, int height, QSize target)
    : FWidth(width), FHeight(height)
{
    // Enlarging targets and empty or invalid sizes leave FOut null. AddRow then ignores every row
    // and Result is null.
    if (width <= 0 || height <= 0 || target.isEmpty() || target.width() > width ||
        target.height() > height)
        return;
    FOut = QImage(target, QImage::Format_ARGB32);
    if (FOut.isNull())
        return;
    FColumnEnd.resize(std::size_t(target.width()));
    for (int d = 0; d < target.width(); ++d)
        FColumnEnd[std::size_t(d)] = int(std::int64_t(d + 1) * width / target.width());
    // Four running sums per output column: alpha, then red, green and blue, each weighted by
    // alpha.
    FSums.assign(std::size_t(target.width()) * 4, 0);
}

void TBoxReducer::AddRow(const QRgb *row)
{
    // Rows beyond the picture's height are ignored.
    if (FOut.isNull() || FRow >= FHeight)
        return;
    std::uint64_t *sum = FSums.data();
    int x = 0;
    for (const int end : FColumnEnd) {
        std::uint64_t a = 0, r = 0, g = 0, b = 0;
        for (; x < end; ++x) {
            const QRgb c = row[x];
            const std::uint32_t alpha = qAlpha(c);
            a += alpha;
            // Weighting colour by alpha keeps transparent pixels from tinting the average.
            r += qRed(c) * alpha;
            g += qGreen(c) * alpha;
            b += qBlue(c) * alpha;
        }
        sum[0] += a;
        sum[1] += r;
        sum[2] += g;
        sum[3] += b;
        sum += 4;
    }
    ++FRow;
    // Output row r ends at input row (r + 1) * height / target height, computed in 64 bits. Once
    // the rows added reach that end, the sums become one output row.
    const int rowEnd = int(std::int64_t(FOutRow + 1) * FHeight / FOut.height());
    if (FRow >= rowEnd)
        FlushRow();
}

void TBoxReducer::FlushRow()
{
    // Rows times columns gives the box's pixel count. Colour is each weighted sum divided by the
    // alpha sum, and alpha is the alpha sum divided by the count, both rounded. An opaque red
    // pixel beside a fully transparent one gives red 255 and alpha (255 + 1) / 2 = 128.
    const int rowStart = int(std::int64_t(FOutRow) * FHeight / FOut.height());
    const std::uint64_t rows = std::uint64_t(FRow - rowStart);
    auto *out = reinterpret_cast<QRgb *>(FOut.scanLine(FOutRow));
    int start = 0;
    for (std::size_t d = 0; d < FColumnEnd.size(); ++d) {
        const std::uint64_t count = rows * std::uint64_t(FColumnEnd[d] - start);
        start = FColumnEnd[d];
        std::uint64_t *sum = &FSums[d * 4];
        // A box with no alpha at all becomes transparent white.
        if (sum[0] == 0) {
            out[d] = qRgba(255, 255, 255, 0);
        } else {
            const auto channel = [&](std::uint64_t v) { return int((v + sum[0] / 2) / sum[0]); };
            out[d] = qRgba(channel(sum[1]), channel(sum[2]), channel(sum[3]),
                           int((sum[0] + count / 2) / count));
        }
        // The sums are cleared for the next output row.
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
    }
    ++FOutRow;
}

QImage TBoxReducer::Result() const
{
    // Null until every output row has been flushed, so a reducer fed too few rows gives nothing.
    return FOut.isNull() || FOutRow != FOut.height() ? QImage() : FOut;
}

TImportedPicture FromImage(const QImage &image, bool keepAlpha)
{
    TImportedPicture result;
    if (image.isNull())
        return result;
    // Without keepAlpha, or when every pixel is fully opaque, the image goes through ImageToDIB,
    // which lays any transparency over white. Otherwise the result is 24 bits plus a separate
    // alpha plane.
    bool transparent = false;
    QImage argb;
    if (keepAlpha && image.hasAlphaChannel()) {
        argb = image.convertToFormat(QImage::Format_ARGB32);
        if (argb.isNull())
            return result;
        // The scan stops at the first pixel that is not fully opaque.
        for (int y = 0; y < argb.height() && !transparent; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(row[x]) != 255) {
                    transparent = true;
                    break;
                }
        }
    }
    if (!transparent) {
        result.Picture = ImageToDIB(image);
        return result;
    }
    // The rows keep each pixel's own colour, so the alpha plane lays it over any ground; a
    // fully transparent pixel is white, the card's colour, for whatever ignores the plane.
    const int w = argb.width();
    const int h = argb.height();
    result.Picture = TDIBMemory::Allocate(w, h, 24);
    if (!result.Picture)
        return result;
    result.Picture->SetResolution(image.dotsPerMeterX(), image.dotsPerMeterY());
    // One alpha byte per pixel, row after row from the top, in the same order as ScanLine(y).
    result.Alpha.resize(qsizetype(w) * h);
    auto *alpha = reinterpret_cast<std::uint8_t *>(result.Alpha.data());
    for (int y = 0; y < h; ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        std::uint8_t *dst = result.Picture->ScanLine(y);
        for (int x = 0; x < w; ++x, dst += 3) {
            const QRgb c = qAlpha(src[x]) == 0 ? qRgba(255, 255, 255, 0) : src[x];
            dst[0] = std::uint8_t(qBlue(c));
            dst[1] = std::uint8_t(qGreen(c));
            dst[2] = std::uint8_t(qRed(c));
            *alpha++ = std::uint8_t(qAlpha(c));
        }
    }
    return result;
}

} // namespace DIBLib
