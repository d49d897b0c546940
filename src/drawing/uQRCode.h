#pragma once

// QR codes on the card: encoded with libqrencode (8-bit mode, error correction level L, the
// smallest version that holds the data, an ECI header naming UTF-8 for text beyond ASCII) and drawn as vector squares through the scale canvas,
// so they are as sharp on a 1200-dpi printer as on the screen and never become a bitmap.

#include "drawing/uScaler.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TQRCode
{
public:
    // The code for data, or null when the data do not fit the largest version.
    static std::shared_ptr<const TQRCode> Encode(const QByteArray &data);

    const QByteArray &Data() const { return FData; }
    // Modules per side, without the quiet zone.
    int Width() const { return FWidth; }
    int Version() const { return FVersion; }
    bool Dark(int x, int y) const { return FModules[std::size_t(y) * FWidth + x] != 0; }

private:
    QByteArray FData;
    int FWidth = 0;
    int FVersion = 0;
    std::vector<unsigned char> FModules;
};

// The ECI assignment number of UTF-8.
inline constexpr unsigned QRUtf8Eci = 26;

// The white margin around a code, in modules, that scanners need to find it.
inline constexpr int QRQuietZone = 4;

// The code for data from a small store of the latest codes: the preview, every thumbnail and
// every slot of a sheet share one encoding until the data change. Null when the data do not
// fit.
std::shared_ptr<const TQRCode> CachedQRCode(const QByteArray &data);
// How many encodings CachedQRCode has made so far in this process.
int QRCodeEncodingCount();

// Draws the code with its quiet zone as a square of size mm whose top-left corner is (left,
// top) in design coordinates, the whole turned by angle degrees about centre: a white square,
// then all dark modules as one filled path, each row's neighbouring modules merged into one
// rectangle.
void DrawQRCode(TScaleCanvas &canvas, const TQRCode &code, float left, float top, float size,
                TFloatPoint centre, float angle);
