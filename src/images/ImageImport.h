#pragma once

#include "images/DIBLib.h"

#include <QString>

#include <cstdio>

namespace DIBLib {

// Largest file the importer opens; far above any real logo, it only bounds the work on a
// hostile one.
inline constexpr std::int64_t MaxFileBytes = std::int64_t(1) << 30;

// Reads a BMP, JPEG or TIFF file into a new picture. The format is decided by the file's first
// bytes, not its name. JPEG gives 24 bits (8 with a grey table for grey pictures), BMP and TIFF
// keep 1- and 8-bit palettes and give 24 bits otherwise. Null, quickly and without waiting on
// the file, for anything that is not a complete picture of one of these formats: a folder, a
// device or a pipe, an empty, truncated or corrupt file, or one larger than MaxPixels.
TDIBHandle ImportPicture(const QString &fileName);

// The JPEG decoder on an open file (read from its current position). Null on any error.
TDIBHandle DecodeJpeg(std::FILE *file);

} // namespace DIBLib
