#include "images/ImageImport.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DIBLib {

namespace {

enum class TPictureKind
{
    Unknown,
    Jpeg,
    Bmp,
    Tiff
};

// The first bytes decide, so a renamed file still opens and a foreign one is refused.
TPictureKind Sniff(const std::uint8_t *head, std::size_t size)
{
    if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return TPictureKind::Jpeg;
    if (size >= 2 && head[0] == 'B' && head[1] == 'M')
        return TPictureKind::Bmp;
    // Classic and big TIFF, little- and big-endian.
    if (size >= 4 &&
        ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
         (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43))))
        return TPictureKind::Tiff;
    return TPictureKind::Unknown;
}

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
bool BmpIsComplete(const std::uint8_t *head, std::size_t size, std::int64_t fileSize,
                   TImportFailure &failure)
{
    constexpr std::size_t FileHeader = 14;
    if (size < FileHeader + 12)
        return false;
    const std::int64_t pixelOffset = LittleEndian32(head + 10);
    const std::uint32_t headerSize = LittleEndian32(head + 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::int64_t imageSize = 0;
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
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0)
        return false;
    failure = CheckPictureSize(width, height, fileSize);
    if (failure != TImportFailure::None)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return false;
    if (pixelOffset < std::int64_t(FileHeader + headerSize) || pixelOffset >= fileSize)
        return false;
    switch (compression) {
    case 0: // uncompressed
    case 3: // bit fields
    case 6: // bit fields with alpha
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
    int Release()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }

private:
    int FFd;
};

TDIBHandle ReadWithQt(TDescriptor &fd, const char *format, std::int64_t fileBytes,
                      TImportFailure &failure)
{
    QFile file;
    const int raw = fd.Release();
    if (!file.open(raw, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(raw);
        return {};
    }
    QImageReader reader(&file, format);
    // The first bytes chose the format; no other reader gets to guess.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    failure = CheckPictureSize(size.width(), size.height(), fileBytes);
    if (failure != TImportFailure::None)
        return {};
    // Qt's own guard refuses decoded images above its limit; it must admit every picture below
    // MaxImportPixels, even at 16 bits per channel, while still stopping a lying header.
    constexpr int NeededMegabytes = int(MaxImportPixels * 8 / (1024 * 1024)) + 1;
    if (QImageReader::allocationLimit() < NeededMegabytes)
        QImageReader::setAllocationLimit(NeededMegabytes);
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.size() != size)
        return {};
    return ImageToDIB(image);
}

TDIBHandle ImportFile(const QString &fileName, TImportFailure &failure)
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
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return {};
    if (status.st_size > MaxFileBytes) {
        failure = TImportFailure::FileTooLarge;
        return {};
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags == -1 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) == -1)
        return {};

    std::uint8_t head[64];
    ssize_t got;
    do {
        got = ::pread(fd.Get(), head, sizeof head, 0);
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return {};

    switch (Sniff(head, std::size_t(got))) {
    case TPictureKind::Jpeg: {
        std::FILE *file = ::fdopen(fd.Get(), "rb");
        if (!file)
            return {};
        fd.Release();
        TDIBHandle picture = DecodeJpeg(file, status.st_size, failure);
        std::fclose(file);
        return picture;
    }
    case TPictureKind::Bmp:
        if (!BmpIsComplete(head, std::size_t(got), status.st_size, failure))
            return {};
        return ReadWithQt(fd, "bmp", status.st_size, failure);
    case TPictureKind::Tiff:
        return ReadWithQt(fd, "tiff", status.st_size, failure);
    case TPictureKind::Unknown:
        break;
    }
    return {};
}

} // namespace

TImportFailure CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t fileBytes)
{
    if (width <= 0 || height <= 0)
        return TImportFailure::Unreadable;
    const std::int64_t pixels = width * height; // both below 2^32: no overflow
    if (pixels > MaxImportPixels || pixels > FreePixels + MaxPixelsPerFileByte * fileBytes)
        return TImportFailure::PictureTooLarge;
    return TImportFailure::None;
}

TDIBHandle ImportPicture(const QString &fileName, TImportFailure *failure)
{
    TImportFailure reason = TImportFailure::None;
    TDIBHandle picture;
    try {
        picture = ImportFile(fileName, reason);
    } catch (const std::bad_alloc &) {
        picture.reset();
    }
    if (!picture && reason == TImportFailure::None)
        reason = TImportFailure::Unreadable;
    if (failure)
        *failure = picture ? TImportFailure::None : reason;
    return picture;
}

} // namespace DIBLib
