/*
 * Tests the DIBLib conversions between QImage and device-independent bitmaps, which are kept as
 * one block holding the header, the colour table and the rows. Parameterised suites check the
 * allocated header fields and row padding, the byte layout of the rows, round trips from several
 * QImage formats, conversion of paletted depths to 24 bits, resampling, rotation and drawing
 * through a QPainter. Each test builds its own pictures with the ImageSamples helpers and reads
 * pixels back with PixelOf, so no state passes between tests.
 */
#include "ImageSamples.h"

#include "images/DIBLib.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

using namespace DIBLib;
using namespace ImageSamples;

namespace {

// Colours after JPEG or resampling are near, not equal.
bool Near(const QColor &a, const QColor &b, int tolerance = 0)
{
    // Compares each channel on its own and ignores alpha, so with the default tolerance of 0 only
    // an exact RGB match passes.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

struct HeaderCase
{
    const char *name;
    // colours is the count handed to Allocate; the EightBitsDefaultTable case passes 0 and expects
    // a table of 256 entries.
    int width, height, bitCount, colours;
    // stride is the expected number of bytes per row, rounded up to a multiple of 4: 5 pixels at
    // 24 bits is 15 bytes, so 16; 33 pixels at 1 bit is 5 bytes, so 8.
    int stride, colourEntries;
};

// Makes gtest print only the case name instead of the raw bytes of the struct.
void PrintTo(const HeaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class AllocateHeader : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(AllocateHeader, WritesTheFortyByteHeaderAndPadsRowsToWords)
{
    const HeaderCase &c = GetParam();
    TDIBHandle dib = TDIBMemory::Allocate(c.width, c.height, c.bitCount, c.colours);
    ASSERT_TRUE(dib);
    TBitmapInfoHeader info;
    ASSERT_TRUE(DIBInfo(dib.get(), &info, sizeof info));
    EXPECT_EQ(info.Size, 40u);
    EXPECT_EQ(info.Width, c.width);
    EXPECT_EQ(info.Height, c.height);
    EXPECT_EQ(info.Planes, 1);
    EXPECT_EQ(info.BitCount, c.bitCount);
    EXPECT_EQ(info.Compression, 0u);
    // SizeImage covers the padded rows, for example 16 * 2 = 32 bytes for TrueColourWidth5.
    EXPECT_EQ(info.SizeImage, std::uint32_t(c.stride * c.height));
    EXPECT_EQ(info.ClrUsed, std::uint32_t(c.colourEntries));
    EXPECT_EQ(dib->Stride(), c.stride);
    // One block: header, colour table, rows.
    EXPECT_EQ(dib->Size(), std::size_t(40 + 4 * c.colourEntries + c.stride * c.height));
    // The rows start after the 40-byte header and 4 bytes per colour entry, for example 40 + 64 =
    // 104 for 16 entries.
    EXPECT_EQ(dib->Bits() - dib->Data(), 40 + 4 * c.colourEntries);
}

// Fields are name, width, height, bitCount, colours, stride and colourEntries; TrueColourWordWide
// has rows of exactly 12 bytes, so it needs no padding.
INSTANTIATE_TEST_SUITE_P(Cases, AllocateHeader,
                         ::testing::Values(HeaderCase{"TrueColourOnePixel", 1, 1, 24, 0, 4, 0},
                                           HeaderCase{"TrueColourWidth3", 3, 2, 24, 0, 12, 0},
                                           HeaderCase{"TrueColourWidth5", 5, 2, 24, 0, 16, 0},
                                           HeaderCase{"TrueColourWordWide", 4, 3, 24, 0, 12, 0},
                                           HeaderCase{"EightBitsShortTable", 5, 2, 8, 16, 8, 16},
                                           HeaderCase{"EightBitsDefaultTable", 5, 2, 8, 0, 8, 256},
                                           HeaderCase{"FourBits", 9, 2, 4, 16, 8, 16},
                                           HeaderCase{"OneBit", 33, 2, 1, 2, 8, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// Refused are a zero width, a negative height, a 16-bit depth and two sizes whose padded rows
// total about 300 MB (30004 * 10000) and about 537 MB (8192 * 65535).
TEST(Allocate, RefusesWhatItCannotHold)
{
    EXPECT_FALSE(TDIBMemory::Allocate(0, 10, 24));
    EXPECT_FALSE(TDIBMemory::Allocate(10, -1, 24));
    EXPECT_FALSE(TDIBMemory::Allocate(10, 10, 16));
    EXPECT_FALSE(TDIBMemory::Allocate(10001, 10000, 24));
    EXPECT_FALSE(TDIBMemory::Allocate(65535, 65535, 1));
}

// The pixel rows of a 24-bit picture: blue, green, red, bottom row first, padding zero.
TEST(RowLayout, TrueColourRowsAreBottomUpBlueGreenRed)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(1, 0, qRgb(4, 5, 6));
    image.setPixel(2, 0, qRgb(7, 8, 9));
    image.setPixel(0, 1, qRgb(10, 11, 12));
    image.setPixel(1, 1, qRgb(13, 14, 15));
    image.setPixel(2, 1, qRgb(16, 17, 18));
    TDIBHandle dib = ImageToDIB(image);
    ASSERT_TRUE(dib);
    ASSERT_EQ(dib->BitCount(), 24);
    // Row y = 1 comes first, each pixel stored blue, green, red, so qRgb(10, 11, 12) becomes 12,
    // 11, 10, and the 9 bytes of each row are padded to 12.
    const std::uint8_t expected[] = {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0,
                                     3,  2,  1,  6,  5,  4,  9,  8,  7,  0, 0, 0};
    EXPECT_EQ(std::memcmp(dib->Bits(), expected, sizeof expected), 0);
    // Exactly 40 header bytes before the rows means a 24-bit picture carries no colour table.
    EXPECT_EQ(dib->Size(), 40 + sizeof expected);
}

struct RoundTripCase
{
    const char *name;
    QImage::Format format;
    // The depth ImageToDIB is expected to choose for that QImage format.
    int bitCount;
};

void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.name;
}

class ImageRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(ImageRoundTrip, KeepsPixelsOrientationAndDepth)
{
    // A width of 7 gives 21 bytes per row at 24 bits, so each row carries padding that the round
    // trip must skip.
    const QImage source = Quadrants(7, 5, GetParam().format);
    TDIBHandle dib = ImageToDIB(source);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->BitCount(), GetParam().bitCount);
    const QImage back = DIBToImage(*dib);
    ASSERT_EQ(back.size(), source.size());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(QColor(back.pixel(x, y)), QColor(source.pixel(x, y)))
                << "at " << x << "," << y;
}

// Only Indexed8 is expected to stay paletted; the premultiplied and 64-bit formats come out at 24
// bits.
INSTANTIATE_TEST_SUITE_P(Cases, ImageRoundTrip,
                         ::testing::Values(RoundTripCase{"Rgb32", QImage::Format_RGB32, 24},
                                           RoundTripCase{"Rgb888", QImage::Format_RGB888, 24},
                                           RoundTripCase{"Argb32Opaque",
                                                         QImage::Format_ARGB32_Premultiplied, 24},
                                           RoundTripCase{"Indexed8", QImage::Format_Indexed8, 8},
                                           RoundTripCase{"Rgba64", QImage::Format_RGBA64, 24}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ImageToDIB, KeepsOneBitPalettesAndGreyLevels)
{
    // Ten pixels at one bit run into a second byte, and MonoLSB stores its bits in the opposite
    // order to the MSB-first packing used further down, so pixel 9 checks that the bits are
    // reordered.
    QImage mono(10, 3, QImage::Format_MonoLSB);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Index 1 (white) everywhere, then only the last pixel of the top row turned black.
    mono.fill(1);
    mono.setPixel(9, 0, 0);
    TDIBHandle oneBit = ImageToDIB(mono);
    ASSERT_TRUE(oneBit);
    EXPECT_EQ(oneBit->BitCount(), 1);
    EXPECT_EQ(PixelOf(*oneBit, 9, 0), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(*oneBit, 8, 0), QColor(255, 255, 255));
    // The bottom row staying white shows that the black pixel was not moved to the other end of
    // the bottom-up rows.
    EXPECT_EQ(PixelOf(*oneBit, 9, 2), QColor(255, 255, 255));

    QImage grey(4, 2, QImage::Format_Grayscale8);
    grey.fill(77);
    TDIBHandle eightBit = ImageToDIB(grey);
    ASSERT_TRUE(eightBit);
    EXPECT_EQ(eightBit->BitCount(), 8);
    EXPECT_EQ(PixelOf(*eightBit, 3, 1), QColor(77, 77, 77));
}

// A transparent logo lies on a white card.
TEST(ImageToDIB, LaysTransparencyOverWhite)
{
    // Non-premultiplied ARGB32, so the three alpha values reach ImageToDIB unchanged.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 0, 0, 255));
    image.setPixel(2, 0, qRgba(0, 0, 0, 128));
    TDIBHandle dib = ImageToDIB(image);
    ASSERT_TRUE(dib);
    EXPECT_EQ(PixelOf(*dib, 0, 0), QColor(255, 255, 255));
    EXPECT_EQ(PixelOf(*dib, 1, 0), QColor(0, 0, 0));
    // Black at alpha 128 over white gives 255 * (255 - 128) / 255 = 127.
    EXPECT_EQ(PixelOf(*dib, 2, 0), QColor(127, 127, 127));
}

TEST(CopyHandle, GivesAnEqualIndependentPicture)
{
    TDIBHandle original = ImageToDIB(Quadrants(5, 3));
    TDIBHandle copy = CopyHandle(original.get());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->Size(), original->Size());
    EXPECT_EQ(std::memcmp(copy->Data(), original->Data(), original->Size()), 0);
    // Writing into the copy and reading the original shows that the copy has a block of its own.
    copy->ScanLine(0)[0] = 99;
    EXPECT_NE(original->ScanLine(0)[0], 99);
    // A null source gives an empty handle rather than a picture.
    EXPECT_FALSE(CopyHandle(nullptr));
}

struct ConvertCase
{
    const char *name;
    int bitCount;
};

void PrintTo(const ConvertCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConvertToTrueColour : public ::testing::TestWithParam<ConvertCase>
{
};

// Every pixel of an odd-width paletted picture keeps its colour; the index packing of each depth
// is what goes wrong.
TEST_P(ConvertToTrueColour, KeepsEveryColour)
{
    const int bits = GetParam().bitCount;
    // The table is filled completely: 2, 16 or 256 entries.
    const int colours = 1 << bits;
    // Eleven pixels leave the last byte half used at 4 bits and 3 bits of the second byte unused
    // at 1 bit.
    TDIBHandle dib = TDIBMemory::Allocate(11, 3, bits, colours);
    ASSERT_TRUE(dib);
    for (int i = 0; i < colours; ++i)
        dib->SetColour(i, qRgb(i, 255 - i, (i * 7) & 255));
    // For example x = 2, y = 1 gives 11 % colours: 11 at 4 and 8 bits, 1 at 1 bit.
    auto index = [&](int x, int y) { return (x * 3 + y * 5) % colours; };
    for (int y = 0; y < 3; ++y) {
        std::uint8_t *row = dib->ScanLine(y);
        for (int x = 0; x < 11; ++x) {
            const int i = index(x, y);
            if (bits == 8)
                row[x] = std::uint8_t(i);
            else if (bits == 4)
                row[x / 2] |= std::uint8_t(x % 2 ? i : i << 4);
            else
                row[x / 8] |= std::uint8_t(i << (7 - x % 8));
        }
    }
    // A resolution that is not the default shows whether ConvertDIB carries the header fields
    // over.
    dib->SetResolution(3780, 2000);
    ASSERT_TRUE(ConvertDIB(dib, 24, 0));
    ASSERT_EQ(dib->BitCount(), 24);
    EXPECT_EQ(dib->Header().XPelsPerMeter, 3780);
    EXPECT_EQ(dib->Header().YPelsPerMeter, 2000);
    for (int y = 0; y < 3; ++y) {
        const std::uint8_t *row = dib->ScanLine(y);
        for (int x = 0; x < 11; ++x) {
            const int i = index(x, y);
            // After conversion the row holds blue at 3x, green at 3x + 1 and red at 3x + 2.
            ASSERT_EQ(row[3 * x + 2], i) << x << "," << y;
            ASSERT_EQ(row[3 * x + 1], 255 - i) << x << "," << y;
            ASSERT_EQ(row[3 * x], (i * 7) & 255) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ConvertToTrueColour,
                         ::testing::Values(ConvertCase{"OneBit", 1}, ConvertCase{"FourBits", 4},
                                           ConvertCase{"EightBits", 8}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ConvertDIB, LeavesTrueColourAloneAndRefusesOtherTargets)
{
    TDIBHandle dib = ImageToDIB(Quadrants(4, 4));
    const TDIBMemory *before = dib.get();
    // A picture that is already 24 bits passes, and the handle keeps the same block.
    EXPECT_TRUE(ConvertDIB(dib, 24, 0));
    EXPECT_EQ(dib.get(), before);
    // A target of 8 bits is refused and leaves the handle as it was.
    EXPECT_FALSE(ConvertDIB(dib, 8, 0));
    EXPECT_EQ(dib.get(), before);
    TDIBHandle none;
    EXPECT_FALSE(ConvertDIB(none, 24, 0));
}

TEST(StretchDIB, ResamplesToTheAskedSize)
{
    // Used only for the refusal checks after the loop.
    TDIBHandle dib = ImageToDIB(Quadrants(200, 100));
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_Indexed8}) {
        TDIBHandle source = ImageToDIB(Quadrants(200, 100, format));
        // 200 x 100 to 20 x 30 changes the proportions, and the 8-bit source is expected to come
        // out at 24 bits as well.
        TDIBHandle small = StretchDIB(source.get(), 20, 30, 0);
        ASSERT_TRUE(small);
        EXPECT_EQ(small->Width(), 20);
        EXPECT_EQ(small->Height(), 30);
        EXPECT_EQ(small->BitCount(), 24);
        // The sample points sit two pixels in from the corners, away from the quadrant borders
        // where resampling mixes colours.
        EXPECT_TRUE(Near(PixelOf(*small, 2, 2), TopLeft, 2)) << format;
        EXPECT_TRUE(Near(PixelOf(*small, 17, 2), TopRight, 2)) << format;
        EXPECT_TRUE(Near(PixelOf(*small, 17, 27), BottomRight, 2)) << format;
    }
    EXPECT_FALSE(StretchDIB(dib.get(), 0, 30, 0));
    EXPECT_FALSE(StretchDIB(dib.get(), 20, -1, 0));
    EXPECT_FALSE(StretchDIB(nullptr, 20, 30, 0));
}

struct QuarterTurnCase
{
    const char *name;
    // The angle in tenths of a degree, so 900 is a quarter turn.
    int tenths;
    QColor topLeft; // the colour that ends in the top-left corner
};

void PrintTo(const QuarterTurnCase &c, std::ostream *os)
{
    *os << c.name;
}

class RotateQuarter : public ::testing::TestWithParam<QuarterTurnCase>
{
};

// Counter-clockwise positive: a quarter turn brings the top-right corner to the top left.
TEST_P(RotateQuarter, TurnsExactlyAndSwapsSides)
{
    TDIBHandle dib = ImageToDIB(Quadrants(6, 4));
    TDIBHandle turned = RotateDIB(dib.get(), GetParam().tenths, qRgb(255, 255, 255));
    ASSERT_TRUE(turned);
    // An odd number of quarter turns swaps the sides: 900 / 900 = 1 and -900 / 900 = -1 both leave
    // a nonzero remainder, while 1800 gives 2 and does not.
    const bool across = (GetParam().tenths / 900) % 2 != 0;
    EXPECT_EQ(turned->Width(), across ? 4 : 6);
    EXPECT_EQ(turned->Height(), across ? 6 : 4);
    EXPECT_EQ(PixelOf(*turned, 0, 0), GetParam().topLeft);
    // RotateDIB returns a new picture and leaves the caller's handle holding its own.
    EXPECT_TRUE(dib) << "the input stays the caller's";
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateQuarter,
                         ::testing::Values(QuarterTurnCase{"None", 0, TopLeft},
                                           QuarterTurnCase{"QuarterLeft", 900, TopRight},
                                           QuarterTurnCase{"QuarterRight", -900, BottomLeft},
                                           QuarterTurnCase{"Half", 1800, BottomRight},
                                           QuarterTurnCase{"ThreeQuartersLeft", 2700, BottomLeft},
                                           QuarterTurnCase{"FullTurn", 3600, TopLeft},
                                           QuarterTurnCase{"ThreeQuartersRight", -2700, TopRight}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RotateDIB, OtherAnglesGrowToTheBoundsWithTheBackgroundInTheCorners)
{
    TDIBHandle dib = ImageToDIB(Quadrants(100, 100));
    // At 45 degrees the bounds grow to 100 * (cos 45 + sin 45) = 141.4, which rounds up to 142,
    // and the uncovered corners take the white background.
    TDIBHandle turned = RotateDIB(dib.get(), 450, qRgb(255, 255, 255));
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->Width(), 142, 1);
    EXPECT_NEAR(turned->Height(), 142, 1);
    EXPECT_EQ(PixelOf(*turned, 2, 2), QColor(255, 255, 255));
    EXPECT_EQ(PixelOf(*turned, turned->Width() - 3, turned->Height() - 3), QColor(255, 255, 255));
    // Turned left by 45 degrees the top-right quarter points up.
    EXPECT_TRUE(Near(PixelOf(*turned, turned->Width() / 2, 20), TopRight, 8));
}

class StretchBlt : public ::testing::Test
{
protected:
    QImage Draw(const TDIBMemory *picture, QRect target)
    {
        // A white 100 x 80 device, so any pixel outside the destination must stay white.
        QImage device(100, 80, QImage::Format_RGB32);
        device.fill(Qt::white);
        QPainter painter(&device);
        // Smooth transforms are switched on so the tests can check that StretchDIBBlt draws
        // without blending and that it restores the hint afterwards.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        EXPECT_TRUE(StretchDIBBlt(painter, target.x(), target.y(), target.width(), target.height(),
                                  picture, 0, 0, picture->Width(), picture->Height()));
        EXPECT_TRUE(painter.testRenderHint(QPainter::SmoothPixmapTransform))
            << "the painter's state is restored";
        // An identity transform afterwards shows that whatever the blit set up to draw the
        // bottom-up rows has been undone.
        EXPECT_EQ(painter.transform(), QTransform());
        return device;
    }
};

// Drawn the right way up into exactly the destination, whatever the depth.
TEST_F(StretchBlt, FillsTheDestinationTheRightWayUp)
{
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_Indexed8}) {
        TDIBHandle dib = ImageToDIB(Quadrants(4, 2, format));
        ASSERT_EQ(dib->BitCount(), format == QImage::Format_RGB32 ? 24 : 8);
        const QImage device = Draw(dib.get(), QRect(10, 20, 60, 40));
        // 4 x 2 stretched to 60 x 40 at (10, 20) makes each source pixel 15 x 20; the corners are
        // at columns 10 and 69 and rows 20 and 59, and the pixel one step beyond each edge stays
        // white.
        EXPECT_EQ(QColor(device.pixel(10, 20)), TopLeft) << format;
        EXPECT_EQ(QColor(device.pixel(69, 20)), TopRight) << format;
        EXPECT_EQ(QColor(device.pixel(10, 59)), BottomLeft) << format;
        EXPECT_EQ(QColor(device.pixel(69, 59)), BottomRight) << format;
        EXPECT_EQ(QColor(device.pixel(9, 20)), QColor(Qt::white)) << format;
        EXPECT_EQ(QColor(device.pixel(70, 59)), QColor(Qt::white)) << format;
        EXPECT_EQ(QColor(device.pixel(10, 60)), QColor(Qt::white)) << format;
        EXPECT_EQ(QColor(device.pixel(10, 19)), QColor(Qt::white)) << format;
    }
}

TEST_F(StretchBlt, DrawsOneBitPicturesTheRightWayUp)
{
    QImage mono(3, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    mono.setPixel(0, 0, 0);
    TDIBHandle dib = ImageToDIB(mono);
    ASSERT_EQ(dib->BitCount(), 1);
    const QImage device = Draw(dib.get(), QRect(10, 20, 60, 40));
    EXPECT_EQ(device.pixel(10, 20), qRgb(0, 0, 0));
    // 3 x 2 stretched to 60 x 40 makes each pixel 20 x 20, so the black pixel covers columns 10 to
    // 29 and rows 20 to 39.
    EXPECT_EQ(device.pixel(29, 39), qRgb(0, 0, 0));
    EXPECT_EQ(device.pixel(30, 20), qRgb(255, 255, 255));
    // Row 40 is the first device row of the second source row, which is white, so the rows were
    // drawn the right way up.
    EXPECT_EQ(device.pixel(10, 40), qRgb(255, 255, 255));
}

TEST_F(StretchBlt, RepeatsPixelsWithoutBlending)
{
    // Four pixels stretched to 100 columns are 25 columns each; despite the smooth hint, every
    // column is expected to be pure black or pure white.
    TDIBHandle dib = ImageToDIB(Stripes(4, 1, true));
    const QImage device = Draw(dib.get(), QRect(0, 0, 100, 80));
    for (int x = 0; x < 100; ++x) {
        const QRgb c = device.pixel(x, 40);
        ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << "blended at " << x;
    }
}
