/*
 * Remaps the colour channels of a 24-bit picture in place, each through its own 256-entry table,
 * and clamps floats to bytes. The TDIB overloads pass through the non-const Handle(), so the
 * picture's cached composite is dropped and rebuilt from the changed rows.
 */
#include "images/uDIBFilter.h"

#include "images/DIBLib.h"
#include "images/uDIB.h"

#include <cmath>

void ApplyLookupTables(DIBLib::TDIBMemory *picture, const TLookupTable &red,
                       const TLookupTable &green, const TLookupTable &blue)
{
    DIBLib::TBitmapInfoHeader info;
    if (!DIBLib::DIBInfo(picture, &info, sizeof info))
        return;
    // Walking 24-bit rows over a picture of another depth would run past its block.
    if (info.BitCount != 24 || info.Width <= 0 || info.Height <= 0)
        return;
    // Rows are padded to the stride that RowStride returns, so each row starts from the previous
    // row's start plus stride rather than from where the last pixel ended.
    const std::int64_t stride = DIBLib::RowStride(info.Width, 24);
    std::uint8_t *row = picture->Bits();
    for (std::int32_t y = 0; y < info.Height; ++y, row += stride) {
        std::uint8_t *p = row;
        for (std::int32_t x = 0; x < info.Width; ++x, p += 3) {
            // Within a pixel the bytes run blue, green, red.
            p[0] = blue[p[0]];
            p[1] = green[p[1]];
            p[2] = red[p[2]];
        }
    }
}

void ApplyLookupTables(TDIB &picture, const TLookupTable &red, const TLookupTable &green,
                       const TLookupTable &blue)
{
    ApplyLookupTables(picture.Handle(), red, green, blue);
}

void ApplyLookupTable(TDIB &picture, const TLookupTable &table)
{
    ApplyLookupTables(picture.Handle(), table, table, table);
}

std::uint8_t ClampToByte(float v)
{
    if (std::isnan(v) || v < 0)
        return 0;
    if (v > 255)
        return 255;
    // Under the default rounding mode, halves go to even: 2.5 becomes 2 and 3.5 becomes 4.
    return std::uint8_t(std::nearbyint(v));
}
