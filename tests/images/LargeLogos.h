#pragma once

#include <QString>

// Logo files that are large where it costs: many pixels from few bytes, or much work per byte.
// Each is written to path and returns false when it could not be written. The pictures are
// split into four coloured quarters (ImageSamples' colours) unless said otherwise, so that a
// reduced picture can still be checked for orientation and colour.
namespace LargeLogos {

// An RGB TIFF in one deflate strip: a few hundred kilobytes that expand to width x height.
bool BombTiff(const QString &path, int width, int height);
// A bilevel fax-compressed (G4) TIFF: a chequerboard of 20 x 20 cells, black at the top left.
bool G4Tiff(const QString &path, int width, int height);
// A sequential JPEG, or a progressive one whose last scan is repeated extraScans times.
bool Jpeg(const QString &path, int width, int height, bool progressive = false,
          int extraScans = 0);
// An RGBA PNG, transparent at its top left quarter.
bool Png(const QString &path, int width, int height);

// CPU time of this process in seconds (user and system), for bounds that must not depend on
// what else the machine runs.
double CpuSeconds();

} // namespace LargeLogos
