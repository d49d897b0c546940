/*
 * Tests the pixel filters on TDIB: the byte rounding of ClampToByte, lookup tables applied to all
 * channels or one per channel, and AverageColor. The watermark table built here is the reference
 * for the faded logo; its expected bytes follow from ClampToByte's half-to-even rounding. The
 * filters are also checked to leave row padding, non-24-bit bitmaps and empty bitmaps untouched.
 */
#include "ImageSamples.h"

#include "images/uDIB.h"
#include "images/uDIBFilter.h"
#include "images/uRGBHSL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace ImageSamples;

struct ClampCase
{
    const char *name;
    float value;
    int expected;
};

void PrintTo(const ClampCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClampToByteTest : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P(ClampToByteTest, RoundsHalvesToEvenWithinTheByte)
{
    EXPECT_EQ(ClampToByte(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClampToByteTest,
    ::testing::Values(ClampCase{"Negative", -3.7f, 0}, ClampCase{"SmallNegative", -0.4f, 0},
                      ClampCase{"Zero", 0.0f, 0}, ClampCase{"Above", 255.2f, 255},
                      ClampCase{"FarAbove", 1e9f, 255}, ClampCase{"Top", 255.0f, 255},
                      ClampCase{"HalfToEvenDown", 216.5f, 216},
                      ClampCase{"HalfToEvenUp", 217.5f, 218},
                      ClampCase{"HalfAtTwentyFive", 220.5f, 220},
                      ClampCase{"HalfAtFortyFive", 223.5f, 224},
                      ClampCase{"BelowHalf", 216.75f, 217}, ClampCase{"Fraction", 12.49f, 12},
                      ClampCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0},
                      ClampCase{"Infinite", std::numeric_limits<float>::infinity(), 255}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// The faded-copy table: every channel value moves 85 % of the way to white, with 0.15 held in
// single precision and the sum stored as single before rounding.
TLookupTable WatermarkTable()
{
    TLookupTable table;
    const float weight = 0.15f;
    for (int i = 0; i < 256; ++i)
        table[i] = ClampToByte(float(i * double(weight) + (1 - double(weight)) * 255));
    return table;
}

TLookupTable Inverted()
{
    TLookupTable table;
    for (int i = 0; i < 256; ++i)
        table[i] = std::uint8_t(255 - i);
    return table;
}

TLookupTable Constant(std::uint8_t value)
{
    TLookupTable table;
    table.fill(value);
    return table;
}

} // namespace

// i = 45 gives 223.5 and so 224; i = 128 gives 19.2 + 216.75 = 235.95 and so 236; 255 stays 255.
TEST(WatermarkTable, FadesTowardsWhite)
{
    const TLookupTable table = WatermarkTable();
    EXPECT_EQ(table[0], 217);
    EXPECT_EQ(table[5], 218);
    EXPECT_EQ(table[25], 220);
    EXPECT_EQ(table[45], 224);
    EXPECT_EQ(table[128], 236);
    EXPECT_EQ(table[255], 255);
}

// Odd widths have padding bytes at the end of each row; a wrong stride would change them or
// skip pixels of later rows.
TEST(ApplyLookupTable, MapsEveryPixelAndNoPadding)
{
    // With rows padded to whole 4-byte units, widths 1, 2, 3 and 5 have 3, 6, 9 and 15 bytes of
    // pixels and so leave padding, while 8 fills 24 bytes exactly.
    for (int width : {1, 2, 3, 5, 8}) {
        TDIB dib;
        dib.SetHandle(DIBLib::TDIBMemory::Allocate(width, 3, 24));
        ASSERT_FALSE(dib.Empty());
        const std::int64_t stride = dib.Handle()->Stride();
        std::uint8_t *bits = dib.Handle()->Bits();
        // Values are multiples of 5 below 50 and differ by 25 between neighbouring rows, so a row
        // read at the wrong offset maps through the wrong entry.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width * 3; ++x)
                bits[y * stride + x] = std::uint8_t((x * 5 + y * 25) % 50);
        const TLookupTable table = WatermarkTable();
        ApplyLookupTable(dib, table);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < stride; ++x) {
                const std::uint8_t got = bits[y * stride + x];
                // Bytes past width x 3 are padding and must still be 0, as Allocate left them.
                if (x < width * 3)
                    ASSERT_EQ(got, table[(x * 5 + y * 25) % 50]) << width << ":" << x << "," << y;
                else
                    ASSERT_EQ(got, 0) << "padding of width " << width;
            }
        }
    }
}

TEST(ApplyLookupTable, TurnsBlackIntoTheWatermarkGreyAndKeepsWhite)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    TDIB dib;
    dib.SetHandle(DIBLib::ImageToDIB(image));
    ApplyLookupTable(dib, WatermarkTable());
    EXPECT_EQ(PixelOf(*dib.Handle(), 0, 0), QColor(217, 217, 217));
    EXPECT_EQ(PixelOf(*dib.Handle(), 1, 0), QColor(255, 255, 255));
}

TEST(ApplyLookupTables, UsesEachChannelsOwnTable)
{
    TDIB dib;
    dib.SetHandle(DIBLib::ImageToDIB(Quadrants(4, 2)));
    // Red gets the inverted table, green the constant 7 and blue the constant 99.
    ApplyLookupTables(dib, Inverted(), Constant(7), Constant(99));
    // Top left was red (255, 0, 0).
    EXPECT_EQ(PixelOf(*dib.Handle(), 0, 0), QColor(0, 7, 99));
    // Bottom right was yellow (255, 255, 0).
    EXPECT_EQ(PixelOf(*dib.Handle(), 3, 1), QColor(0, 7, 99));
    // Top right was (0, 160, 0).
    EXPECT_EQ(PixelOf(*dib.Handle(), 3, 0), QColor(255, 7, 99));
}

// The filter expects 24 bits; other depths and empty bitmaps are left as they are rather than
// walked past the end of their rows.
TEST(ApplyLookupTables, LeavesOtherDepthsAndEmptyBitmapsAlone)
{
    TDIB paletted;
    paletted.SetHandle(DIBLib::ImageToDIB(Quadrants(6, 4, QImage::Format_Indexed8)));
    ASSERT_EQ(paletted.Info().BitCount, 8);
    // Keeps a copy of the whole block to prove that not one byte changes.
    DIBLib::TDIBHandle before = DIBLib::CopyHandle(paletted.Handle());
    ApplyLookupTable(paletted, Constant(1));
    EXPECT_EQ(std::memcmp(paletted.Handle()->Data(), before->Data(), before->Size()), 0);

    TDIB empty;
    ApplyLookupTable(empty, Constant(1));
    EXPECT_TRUE(empty.Empty());
}

TEST(ApplyLookupTable, ServesTheFadedCopyOfALogo)
{
    TDIB logo;
    TDIB faded;
    // The faded copy follows every change of the logo: it is assigned, widened to 24 bits and
    // faded, while an empty logo leaves it empty.
    logo.OnChange = [&faded](TDIB &sender) {
        faded.Assign(sender);
        if (faded.Empty())
            return;
        faded.MakeTrueColor();
        ApplyLookupTable(faded, WatermarkTable());
    };
    logo.SetHandle(DIBLib::ImageToDIB(Quadrants(4, 4, QImage::Format_Indexed8)));
    ASSERT_FALSE(faded.Empty());
    EXPECT_EQ(faded.Info().BitCount, 24);
    // Red (255, 0, 0) fades to (255, 217, 217).
    EXPECT_EQ(PixelOf(*faded.Handle(), 0, 0), QColor(255, 217, 217));
    EXPECT_EQ(PixelOf(*logo.Handle(), 0, 0), TopLeft) << "the logo itself is untouched";

    // Clearing the logo notifies, and Assign then empties the copy.
    logo.Clear();
    EXPECT_TRUE(faded.Empty());
}

struct AverageCase
{
    const char *name;
    QColor a, b, expected;
};

void PrintTo(const AverageCase &c, std::ostream *os)
{
    *os << c.name;
}

class AverageColorTest : public ::testing::TestWithParam<AverageCase>
{
};

TEST_P(AverageColorTest, HalvesEachChannelSum)
{
    const QColor got = AverageColor(GetParam().a, GetParam().b);
    EXPECT_EQ(got.spec(), QColor::Rgb);
    EXPECT_EQ(got, GetParam().expected);
}

// Each channel is the floor of the mean: (0, 120, 215) with white gives 127, 187 and 235. Colours
// given in HSV or CMYK are converted first, and the result is always RGB.
INSTANTIATE_TEST_SUITE_P(
    Cases, AverageColorTest,
    ::testing::Values(
        AverageCase{"RedAndBlue", QColor(255, 0, 0), QColor(0, 0, 255), QColor(127, 0, 127)},
        AverageCase{"RoundsDown", QColor(1, 2, 3), QColor(2, 3, 4), QColor(1, 2, 3)},
        AverageCase{"Same", QColor(10, 20, 30), QColor(10, 20, 30), QColor(10, 20, 30)},
        AverageCase{"HighlightAndWhite", QColor(0, 120, 215), QColor(255, 255, 255),
                    QColor(127, 187, 235)},
        AverageCase{"OtherModelsResolved", QColor::fromHsv(0, 255, 255),
                    QColor::fromCmyk(0, 0, 0, 255), QColor(127, 0, 0)}),
    [](const auto &info) { return std::string(info.param.name); });
