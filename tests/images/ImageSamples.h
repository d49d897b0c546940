#pragma once

#include "images/DIBLib.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

// Pictures and picture files built by the image suites.
namespace ImageSamples {
inline const QColor TopLeft{255, 0, 0};
inline const QColor TopRight{0, 160, 0};
inline const QColor BottomLeft{0, 0, 255};
inline const QColor BottomRight{255, 255, 0};

// Four coloured quarters; reveals a picture drawn or stored upside down or mirrored.
QImage Quadrants(int width, int height, QImage::Format format = QImage::Format_RGB32);
// One-pixel black and white stripes: columns (vertical stripes) or rows.
QImage Stripes(int width, int height, bool columns);

// The picture encoded as a file of the given format ("jpg", "bmp", "tiff").
QByteArray Encode(const QImage &image, const char *format, bool progressive = false);
// A CMYK JPEG of the four quarters, stored inverted as Adobe programs write CMYK.
QByteArray CmykJpeg(int width, int height);
// A progressive JPEG whose last scan is repeated until the file has more than scans scans.
QByteArray JpegWithScans(int scans);
// A JPEG whose frame header claims width x height; the data stay those of a small picture.
QByteArray JpegClaiming(int width, int height);
// An uncompressed RGB TIFF whose directory comes before its pixel data, so that cutting the file
// removes pixels and keeps the headers. pixelBytes = 0 writes all width x height x 3 bytes.
QByteArray PlainTiff(int width, int height, int pixelBytes = 0);
// A BMP file header and 40-byte information header with nothing behind them but dataBytes zero
// bytes.
QByteArray BmpHeaders(int width, int height, int bitCount, int compression, int imageSize,
                      int dataBytes);

// The colour of the picture at (x, y), counted from the top.
QColor PixelOf(const DIBLib::TDIBMemory &picture, int x, int y);
} // namespace ImageSamples
