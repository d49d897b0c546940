#pragma once

#include "images/DIBLib.h"

#include <QString>

#include <cstdio>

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

// Reads a BMP, JPEG or TIFF file into a new picture. The format is decided by the file's first
// bytes, not its name. JPEG gives 24 bits (8 with a grey table for grey pictures), BMP and TIFF
// keep 1- and 8-bit palettes and give 24 bits otherwise. Null, quickly and without waiting on
// the file, for anything that is not a complete picture of one of these formats: a folder, a
// device or a pipe, an empty, truncated or corrupt file, or one beyond the limits above;
// failure, if given, then says why.
TDIBHandle ImportPicture(const QString &fileName, TImportFailure *failure = nullptr);

// The JPEG decoder on an open file (read from its current position) of fileBytes bytes. Null
// on any error; failure says why.
TDIBHandle DecodeJpeg(std::FILE *file, std::int64_t fileBytes, TImportFailure &failure);

} // namespace DIBLib
