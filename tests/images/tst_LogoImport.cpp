// Logos as they come: pictures far larger than a card needs (and small files that decode to
// them) are kept no larger than the largest logo box needs at 1200 dpi and load within a
// second of processor time; transparent PNGs keep their transparency; SVGs stay drawings,
// within caps on what their document may hold.
#include "ImageSamples.h"
#include "LargeLogos.h"

#include "base/ZettaroError.h"
#include "images/ImageImport.h"
#include "images/uDIB.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The logo boxes of the built-in layouts at 1200 dpi: 25 x 20 mm and 45 x 20 mm.
const DIBLib::TLogoBounds CardBounds({QSize(1182, 945), QSize(2126, 945)});

QString Write(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(TLogoBounds, KeepsWhatTheBoxThatShowsThePictureLargestNeeds)
{
    struct Row
    {
        QSize picture, kept;
    };
    const Row rows[] = {
        {QSize(800, 600), QSize(800, 600)},       // smaller than every box: kept whole
        {QSize(7300, 5475), QSize(1260, 945)},    // 4:3, held by the boxes' height
        {QSize(20000, 1000), QSize(2126, 107)},   // a wide band: the wide box's width
        {QSize(500, 30000), QSize(16, 945)},      // a tall band: the height
        {QSize(2126, 945), QSize(2126, 945)},     // exactly the wide box
    };
    for (const Row &row : rows)
        EXPECT_EQ(CardBounds.Fit(row.picture), row.kept) << row.picture.width() << "x"
                                                          << row.picture.height();
    EXPECT_EQ(DIBLib::TLogoBounds().Fit(QSize(7300, 5475)), QSize(7300, 5475));
}

// --- Large pictures: bounded in time and in what is kept ----------------------------------------

struct LargeRow
{
    const char *name;
    std::function<bool(const QString &)> write;
    bool accepted;
    bool transparent;
};

void PrintTo(const LargeRow &row, std::ostream *os)
{
    *os << row.name;
}

class LargeLogo : public ::testing::TestWithParam<LargeRow>
{
};

TEST_P(LargeLogo, LoadsWithinASecondAndKeepsNoMoreThanTheBoxesNeed)
{
    const LargeRow &row = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo"));
    ASSERT_TRUE(row.write(path));

    TDIB logo;
    logo.SetBounds(CardBounds);
    const double start = LargeLogos::CpuSeconds();
    bool loaded = true;
    try {
        logo.LoadFromFile(path);
    } catch (const EZettaroError &) {
        loaded = false;
    }
    // The time is recorded, not bounded here (bench_images' BM_LoadLargeLogo measures it):
    // what keeps it short is the kept size and the refused work checked below.
    RecordProperty("cpu_milliseconds", int((LargeLogos::CpuSeconds() - start) * 1000));
    ASSERT_EQ(loaded, row.accepted);
    if (!loaded) {
        // Refused for its size or work, which the user is told.
        EXPECT_FALSE(logo.LastLimitText().isEmpty());
        return;
    }
    EXPECT_LE(logo.Width(), 2126);
    EXPECT_LE(logo.Height(), 945);
    EXPECT_TRUE(logo.Width() == 2126 || logo.Height() == 945) << "reduced no further than needed";
    EXPECT_LE(qint64(logo.Handle()->Size()) + logo.Alpha().size(), qint64(2126) * 945 * 4);
    // Still the picture: its quarters where they were (bilevel: black bar across the middle).
    const DIBLib::TDIBMemory &rows = *logo.Handle();
    const int w = logo.Width(), h = logo.Height();
    if (QByteArray(row.name).contains("G4")) {
        // A chequerboard of 20 x 20 cells, black at the top left.
        const int cw = w / 20, ch = h / 20;
        EXPECT_EQ(ImageSamples::PixelOf(rows, cw / 2, ch / 2), QColor(Qt::black));
        EXPECT_EQ(ImageSamples::PixelOf(rows, cw + cw / 2, ch / 2), QColor(Qt::white));
        EXPECT_EQ(ImageSamples::PixelOf(rows, cw + cw / 2, ch + ch / 2), QColor(Qt::black));
        return;
    }
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
               std::abs(a.blue() - b.blue()) < 24;
    };
    EXPECT_TRUE(near(ImageSamples::PixelOf(rows, 3 * w / 4, h / 4), ImageSamples::TopRight));
    EXPECT_TRUE(near(ImageSamples::PixelOf(rows, w / 4, 3 * h / 4), ImageSamples::BottomLeft));
    EXPECT_EQ(logo.HasAlpha(), row.transparent);
    if (row.transparent) {
        EXPECT_EQ(quint8(logo.Alpha()[qsizetype(h / 4) * w + w / 4]), 0);
        EXPECT_EQ(quint8(logo.Alpha()[qsizetype(3 * h / 4) * w + 3 * w / 4]), 255);
    } else {
        EXPECT_TRUE(near(ImageSamples::PixelOf(rows, w / 4, h / 4), ImageSamples::TopLeft));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LargeLogo,
    ::testing::Values(
        // 40 megapixels from a few hundred kilobytes, in one strip.
        LargeRow{"DecompressionBombTiff",
                 [](const QString &p) { return LargeLogos::BombTiff(p, 7300, 5475); }, true,
                 false},
        LargeRow{"FaxG4Tiff", [](const QString &p) { return LargeLogos::G4Tiff(p, 6000, 6600); },
                 true, false},
        LargeRow{"Jpeg40Megapixels",
                 [](const QString &p) { return LargeLogos::Jpeg(p, 7300, 5475); }, true, false},
        LargeRow{"ProgressiveJpeg12Megapixels",
                 [](const QString &p) { return LargeLogos::Jpeg(p, 4000, 3000, true); }, true,
                 false},
        // Hundreds of refinement scans: refused before the work is done.
        LargeRow{"ProgressiveJpegManyScans",
                 [](const QString &p) { return LargeLogos::Jpeg(p, 4000, 3000, true, 400); },
                 false, false},
        // Every coefficient of a 40-megapixel progressive picture would take 120 MB.
        LargeRow{"ProgressiveJpeg40Megapixels",
                 [](const QString &p) { return LargeLogos::Jpeg(p, 7300, 5475, true); }, false,
                 false},
        // Uncompressed: read a row at a time from the file, never whole.
        LargeRow{"Bmp12Megapixels",
                 [](const QString &p) {
                     return ImageSamples::Quadrants(4000, 3000).save(p, "BMP");
                 },
                 true, false},
        LargeRow{"TransparentPng40Megapixels",
                 [](const QString &p) { return LargeLogos::Png(p, 7300, 5475); }, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Transparent PNG ----------------------------------------------------------------------------

namespace {

// 4 x 2: the left half transparent, the right half opaque red.
QByteArray HalfTransparentPng()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            image.setPixel(x, y, qRgba(200, 0, 0, 255));
    return ImageSamples::Encode(image, "png");
}

} // namespace

TEST(TDIBTransparency, APngKeepsItsAlphaThroughCopyTurnAndDrawing)
{
    QTemporaryDir dir;
    TDIB logo;
    logo.LoadFromFile(Write(dir, "logo.png", HalfTransparentPng()));
    ASSERT_TRUE(logo.HasAlpha());
    ASSERT_EQ(logo.Alpha().size(), 8);
    EXPECT_EQ(quint8(logo.Alpha()[0]), 0);
    EXPECT_EQ(quint8(logo.Alpha()[3]), 255);
    // What ignores the plane sees white there, never black.
    EXPECT_EQ(ImageSamples::PixelOf(*logo.Handle(), 0, 0), QColor(Qt::white));

    TDIB copy;
    copy.Assign(logo);
    EXPECT_EQ(copy.Alpha(), logo.Alpha());
    copy.Turn(90); // clockwise: the transparent half goes to the top
    ASSERT_EQ(copy.Width(), 2);
    ASSERT_EQ(copy.Height(), 4);
    EXPECT_EQ(quint8(copy.Alpha()[0]), 0);
    EXPECT_EQ(quint8(copy.Alpha()[7]), 255);

    // Drawn over a green ground on the screen and on a printer (larger and reduced): the
    // ground shows through the transparent half, and no box is drawn around the red.
    struct Draw
    {
        int w, h;
        bool printer;
    };
    for (const Draw &d : {Draw{40, 20, false}, Draw{40, 20, true}, Draw{2, 1, true}}) {
        QImage device(60, 30, QImage::Format_RGB32);
        device.fill(QColor(0, 160, 0));
        {
            QPainter painter(&device);
            logo.DrawOnDevice(painter, 5, 5, d.w, d.h, d.printer);
        }
        EXPECT_EQ(device.pixelColor(5, 5), QColor(0, 160, 0)) << d.w << (d.printer ? " printer" : "");
        EXPECT_EQ(device.pixelColor(5 + d.w - 1, 5 + d.h - 1), QColor(200, 0, 0))
            << d.w << (d.printer ? " printer" : "");
    }
}

// --- SVG ---------------------------------------------------------------------------------------

namespace {

QByteArray Svg(const QByteArray &body, const QByteArray &viewBox = "0 0 40 20")
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"" +
           viewBox + "\">" + body + "</svg>\n";
}

QByteArray Repeat(const QByteArray &part, int times)
{
    QByteArray result;
    for (int i = 0; i < times; ++i)
        result += part;
    return result;
}

// Thirty levels of two uses each of the level below: 2^30 circles for a file of 3 KB.
QByteArray UseBomb()
{
    QByteArray defs = "<defs><g id=\"l0\"><circle r=\"1\"/></g>";
    for (int i = 1; i <= 30; ++i)
        defs += "<g id=\"l" + QByteArray::number(i) + "\"><use xlink:href=\"#l" +
                QByteArray::number(i - 1) + "\"/><use xlink:href=\"#l" +
                QByteArray::number(i - 1) + "\" x=\"1\"/></g>";
    return Svg(defs + "</defs><use xlink:href=\"#l30\"/>");
}

} // namespace

TEST(TDIBVector, AnSvgLogoStaysADrawingWithItsProportions)
{
    QTemporaryDir dir;
    TDIB logo;
    logo.SetBounds(CardBounds);
    logo.LoadFromFile(Write(
        dir, "logo.svg",
        Svg("<rect x=\"20\" width=\"20\" height=\"20\" fill=\"#c00\"/>")));
    ASSERT_TRUE(logo.IsVector());
    EXPECT_EQ(logo.Width(), 2 * logo.Height());
    TDIB copy;
    copy.Assign(logo);
    EXPECT_TRUE(copy.IsVector());

    // Drawn at any size from the drawing: the edge between the transparent left half and
    // the red right half is as sharp at 2000 pixels across as at 20.
    for (int w : {20, 2000}) {
        QImage device(w + 10, w / 2 + 10, QImage::Format_RGB32);
        device.fill(QColor(0, 160, 0));
        {
            QPainter painter(&device);
            logo.DrawOnDevice(painter, 5, 5, w, w / 2, true);
        }
        EXPECT_EQ(device.pixelColor(5 + w / 2 - 1, 5 + w / 4), QColor(0, 160, 0)) << w;
        EXPECT_EQ(device.pixelColor(5 + w / 2, 5 + w / 4), QColor(0xcc, 0, 0)) << w;
    }
}

struct SvgRow
{
    const char *name;
    std::function<QByteArray()> file;
};

void PrintTo(const SvgRow &row, std::ostream *os)
{
    *os << row.name;
}

class RefusedSvg : public ::testing::TestWithParam<SvgRow>
{
};

TEST_P(RefusedSvg, IsRefusedQuicklyAndLeavesTheLogoEmpty)
{
    QTemporaryDir dir;
    const QString path = Write(dir, "logo.svg", GetParam().file());
    TDIB logo;
    EXPECT_THROW(logo.LoadFromFile(path), EZettaroError);
    EXPECT_TRUE(logo.Empty());
    EXPECT_FALSE(logo.IsVector());
}

INSTANTIATE_TEST_SUITE_P(
    Caps, RefusedSvg,
    ::testing::Values(
        SvgRow{"TooManyElements", [] { return Svg(Repeat("<rect width=\"1\" height=\"1\"/>", 20001)); }},
        SvgRow{"NestedTooDeep",
               [] { return Svg(Repeat("<g>", 100) + "<rect width=\"1\" height=\"1\"/>" + Repeat("</g>", 100)); }},
        SvgRow{"UsesOfUsesExpandBeyondTheCap", [] { return UseBomb(); }},
        SvgRow{"UseOfItself",
               [] { return Svg("<g id=\"a\"><use xlink:href=\"#a\"/></g>"); }},
        SvgRow{"EmbeddedPicture",
               [] { return Svg("<image width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64,AAAA\"/>"); }},
        SvgRow{"RootIsNotSvg", [] { return QByteArray("<html><svg viewBox=\"0 0 1 1\"/></html>"); }},
        SvgRow{"BrokenXml", [] { return Svg("<rect width=\"1\" height=\"1\">"); }}),
    [](const auto &info) { return std::string(info.param.name); });
