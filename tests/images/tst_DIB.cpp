/*
 * Tests TDIB, the bitmap holder around a DIBLib handle, together with its file loader, its drawing
 * on a QPainter and its turning, using pictures generated by ImageSamples and files written into
 * temporary folders. Change notification is observed through TWatched, which counts OnChange
 * calls. Most suites are parameterised tables whose cases gtest prints by name. The import suites
 * write a file, call LoadFromFile and compare size, bit depth, header and sampled quadrant
 * colours; for damaged or unusual inputs they expect the localised error, an emptied bitmap and no
 * notification. The drawing suites paint on an image and read the pixels back to tell whether the
 * logo was resampled first.
 */
#include "ImageSamples.h"
#include "TestSupport.h"

#include "base/ZettaroError.h"
#include "images/uDIB.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace ImageSamples;

namespace {

// The exact message every failed load must carry in its EZettaroError; it is compared verbatim, so
// changing the loader's wording breaks these tests.
const QString CannotRead = QStringLiteral("Die Bilddatei konnte nicht geladen werden");

// A bitmap that counts its notifications.
struct TWatched
{
    TDIB Bitmap;
    // Calls of OnChange so far; tests set it back to zero after the start picture, because
    // SetHandle notifies as well.
    int Notifications = 0;
    // The bitmap passed to the last notification, so a test can check that the watched bitmap
    // names itself as sender.
    TDIB *Sender = nullptr;

    TWatched()
    {
        // Installed in the constructor so every change from the first is counted; a test that
        // replaces OnChange loses this callback, and Sender then stays null.
        Bitmap.OnChange = [this](TDIB &sender) {
            ++Notifications;
            Sender = &sender;
        };
    }
};

// Compares raw bytes against a default-constructed header, which these tests take as the empty
// state, so every field has to match.
bool HeaderIsZero(const DIBLib::TBitmapInfoHeader &info)
{
    const DIBLib::TBitmapInfoHeader zero;
    return std::memcmp(&info, &zero, sizeof zero) == 0;
}

} // namespace

// A fresh bitmap has no picture, no size, no file name, a zeroed header and no listener.
TEST(TDIB, StartsEmpty)
{
    TDIB dib;
    EXPECT_TRUE(dib.Empty());
    EXPECT_EQ(dib.Width(), 0);
    EXPECT_EQ(dib.Height(), 0);
    EXPECT_TRUE(dib.FileName().isEmpty());
    EXPECT_TRUE(HeaderIsZero(dib.Info()));
    // A std::function converts to false when no callback is set.
    EXPECT_FALSE(dib.OnChange);
}

// One row of the notification table: the change to make, how many notifications it must cause and
// whether the watched bitmap is empty afterwards.
struct NotifyCase
{
    const char *name;
    // Receives the watched bitmap and a second, unwatched 5 x 5 picture, so the assignment cases
    // have a source whose own changes are never counted.
    std::function<void(TDIB &bitmap, TDIB &other)> change;
    int notifications;
    bool emptyAfter;
};

// Lets gtest print a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const NotifyCase &c, std::ostream *os)
{
    *os << c.name;
}

class Notification : public ::testing::TestWithParam<NotifyCase>
{
};

// Every change of the picture notifies once; releasing and converting do not.
TEST_P(Notification, IsRaisedOncePerChange)
{
    TWatched watched;
    // An 8-bit start picture, so MakeTrueColor really converts and the case proves that a real
    // conversion stays silent.
    watched.Bitmap.SetHandle(DIBLib::ImageToDIB(Quadrants(8, 6, QImage::Format_Indexed8)));
    // Reset after setting the start picture, so only the change under test is counted.
    watched.Notifications = 0;
    TDIB other;
    other.SetHandle(DIBLib::ImageToDIB(Quadrants(5, 5)));

    GetParam().change(watched.Bitmap, other);
    EXPECT_EQ(watched.Notifications, GetParam().notifications);
    // Sender is only meaningful once a notification has arrived.
    if (watched.Notifications > 0) {
        EXPECT_EQ(watched.Sender, &watched.Bitmap);
    }
    EXPECT_EQ(watched.Bitmap.Empty(), GetParam().emptyAfter);
}

// Assigning an empty bitmap or a null handle still counts as one change, and assigning a bitmap to
// itself notifies once although the picture stays; FreeImage and MakeTrueColor alter the bitmap
// without notifying. The last lambda names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Notification,
    ::testing::Values(
        NotifyCase{"SetHandle",
                   [](TDIB &b, TDIB &) { b.SetHandle(DIBLib::ImageToDIB(Quadrants(2, 2))); }, 1,
                   false},
        NotifyCase{"SetHandleNull", [](TDIB &b, TDIB &) { b.SetHandle(nullptr); }, 1, true},
        NotifyCase{"Clear", [](TDIB &b, TDIB &) { b.Clear(); }, 1, true},
        NotifyCase{"AssignPicture", [](TDIB &b, TDIB &o) { b.Assign(o); }, 1, false},
        NotifyCase{"AssignEmpty",
                   [](TDIB &b, TDIB &o) {
                       // Emptied first; this bitmap has no listener, so clearing it is not
                       // counted.
                       o.Clear();
                       b.Assign(o);
                   },
                   1, true},
        NotifyCase{"AssignItself", [](TDIB &b, TDIB &) { b.Assign(b); }, 1, false},
        NotifyCase{"Changed", [](TDIB &b, TDIB &) { b.Changed(); }, 1, false},
        NotifyCase{"FreeImage", [](TDIB &b, TDIB &) { b.FreeImage(); }, 0, true},
        NotifyCase{"MakeTrueColor", [](TDIB &b, TDIB &) { b.MakeTrueColor(); }, 0, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TDIB, AssignMakesAnIndependentCopyWithTheFileName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.bmp"));
    // Loaded from a file rather than set by handle, so there is a file name for Assign to carry
    // over.
    TestSupport::WriteFile(path, Encode(Quadrants(9, 7), "bmp"));
    TDIB source;
    source.LoadFromFile(path);

    TDIB copy;
    copy.Assign(source);
    EXPECT_EQ(copy.FileName(), path);
    EXPECT_EQ(copy.Width(), 9);
    EXPECT_EQ(copy.Height(), 7);
    // The whole header must match, not only width and height.
    EXPECT_EQ(std::memcmp(&copy.Info(), &source.Info(), sizeof source.Info()), 0);
    // Distinct handles, and then a write through the copy's first row must not show in the source,
    // so the pixels were duplicated rather than shared.
    ASSERT_NE(copy.Handle(), source.Handle());
    copy.Handle()->ScanLine(0)[0] = 42;
    EXPECT_NE(source.Handle()->ScanLine(0)[0], 42);
}

TEST(TDIB, AssignToItselfKeepsThePicture)
{
    TDIB dib;
    dib.SetHandle(DIBLib::ImageToDIB(Quadrants(4, 4)));
    const DIBLib::TDIBMemory *picture = dib.Handle();
    // Self-assignment keeps the very same handle, so nothing is released and rebuilt.
    dib.Assign(dib);
    EXPECT_EQ(dib.Handle(), picture);
    EXPECT_EQ(dib.Width(), 4);
}

TEST(TDIB, FreeImageEmptiesEverything)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.bmp"));
    TestSupport::WriteFile(path, Encode(Quadrants(4, 4), "bmp"));
    TDIB dib;
    dib.LoadFromFile(path);
    // FreeImage drops the file name and the header along with the pixels.
    dib.FreeImage();
    EXPECT_TRUE(dib.Empty());
    EXPECT_TRUE(dib.FileName().isEmpty());
    EXPECT_TRUE(HeaderIsZero(dib.Info()));
}

// A 24-bit picture keeps its handle as it is; an 8-bit one is rebuilt at 24 bits with no palette
// entries, and pixel (5, 3), in the bottom right quadrant of the 6 x 4 picture, keeps its colour.
TEST(TDIB, MakeTrueColorConvertsOnlyOtherDepths)
{
    TDIB dib;
    dib.SetHandle(DIBLib::ImageToDIB(Quadrants(6, 4)));
    const DIBLib::TDIBMemory *trueColour = dib.Handle();
    dib.MakeTrueColor();
    EXPECT_EQ(dib.Handle(), trueColour);

    dib.SetHandle(DIBLib::ImageToDIB(Quadrants(6, 4, QImage::Format_Indexed8)));
    ASSERT_EQ(dib.Info().BitCount, 8);
    dib.MakeTrueColor();
    EXPECT_EQ(dib.Info().BitCount, 24);
    EXPECT_EQ(dib.Info().ClrUsed, 0u);
    EXPECT_EQ(PixelOf(*dib.Handle(), 5, 3), BottomRight);
}

// ---- import ------------------------------------------------------------------------------

struct LoadCase
{
    // name is the test name, fileName the name written in the temporary folder, and bytes makes
    // the file contents; width, height and bitCount are what the loaded header must show.
    const char *name;
    const char *fileName;
    std::function<QByteArray()> bytes;
    int width, height, bitCount;
    // The largest allowed difference per channel at the sampled points; a negative value skips the
    // colour check for pictures that are not quadrants.
    int tolerance; // JPEG is lossy
};

void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoadFromFile : public ::testing::TestWithParam<LoadCase>
{
};

// Writes the sample, loads it with a listener installed, and checks size, depth, header size and
// the colour of each quadrant.
TEST_P(LoadFromFile, ImportsThePictureTheRightWayUp)
{
    const LoadCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(c.fileName));
    TestSupport::WriteFile(path, c.bytes());
    TWatched watched;
    // Replaces TWatched's own callback, so Sender is not recorded here; this one checks the bitmap
    // while it notifies, which needs LoadFromFile to set the file name and picture before it calls
    // OnChange.
    watched.Bitmap.OnChange = [&watched](TDIB &sender) {
        ++watched.Notifications;
        // Listeners see the complete new state.
        EXPECT_FALSE(sender.FileName().isEmpty());
        EXPECT_FALSE(sender.Empty());
    };
    watched.Bitmap.LoadFromFile(path);

    const TDIB &dib = watched.Bitmap;
    EXPECT_EQ(watched.Notifications, 1);
    EXPECT_EQ(dib.FileName(), path);
    ASSERT_EQ(dib.Width(), c.width);
    ASSERT_EQ(dib.Height(), c.height);
    EXPECT_EQ(dib.Info().BitCount, c.bitCount);
    // 40 is the size of the plain info header, whatever format the file had.
    EXPECT_EQ(dib.Info().Size, 40u);
    if (c.tolerance < 0)
        return; // no colour check
    const QImage image = DIBLib::DIBToImage(*dib.Handle());
    // Checks the three colour channels separately against the tolerance; alpha is not compared.
    auto near = [&](int x, int y, const QColor &expected) {
        const QColor got(image.pixel(x, y));
        return std::abs(got.red() - expected.red()) <= c.tolerance &&
               std::abs(got.green() - expected.green()) <= c.tolerance &&
               std::abs(got.blue() - expected.blue()) <= c.tolerance;
    };
    // Samples the middle of each quadrant, away from the borders where JPEG mixes colours: for 64
    // x 48 the points are (16, 12), (47, 12), (16, 35) and (47, 35).
    const int qx = c.width / 4;
    const int qy = c.height / 4;
    EXPECT_TRUE(near(qx, qy, TopLeft));
    EXPECT_TRUE(near(c.width - 1 - qx, qy, TopRight));
    EXPECT_TRUE(near(qx, c.height - 1 - qy, BottomLeft));
    EXPECT_TRUE(near(c.width - 1 - qx, c.height - 1 - qy, BottomRight));
}

// Covers JPEG (sequential, odd width, progressive, grey, CMYK and twenty repeated scans), BMP at
// 24, 8 and 1 bit, and TIFF. The grey JPEG loads at 8 bits, the CMYK one as 24-bit RGB, and the
// odd 33 x 17 JPEG gets the widest tolerance, 16.
INSTANTIATE_TEST_SUITE_P(
    Formats, LoadFromFile,
    ::testing::Values(
        LoadCase{"Jpeg", "logo.jpg", [] { return Encode(Quadrants(64, 48), "jpg"); }, 64, 48, 24,
                 12},
        LoadCase{"JpegOddWidth", "logo.jpeg", [] { return Encode(Quadrants(33, 17), "jpg"); }, 33,
                 17, 24, 16},
        LoadCase{"JpegProgressive", "logo.jpg",
                 [] { return Encode(Quadrants(64, 48), "jpg", true); }, 64, 48, 24, 12},
        LoadCase{"JpegGrey", "grey.jpg",
                 [] {
                     // A uniform grey frame: only size and depth are checked, so its tolerance is
                     // -1.
                     QImage g(40, 30, QImage::Format_Grayscale8);
                     g.fill(90);
                     return Encode(g, "jpg");
                 },
                 40, 30, 8, -1},
        LoadCase{"Bmp24", "logo.bmp", [] { return Encode(Quadrants(13, 9), "bmp"); }, 13, 9, 24, 0},
        LoadCase{"BmpIndexed", "logo.bmp",
                 [] { return Encode(Quadrants(13, 9, QImage::Format_Indexed8), "bmp"); }, 13, 9, 8,
                 0},
        LoadCase{
            "BmpMono", "mono.bmp",
            [] { return Encode(Stripes(21, 5, true).convertToFormat(QImage::Format_Mono), "bmp"); },
            21, 5, 1, -1},
        LoadCase{"Tiff", "logo.tif", [] { return Encode(Quadrants(20, 10), "tiff"); }, 20, 10, 24,
                 0},
        LoadCase{"TiffIndexed", "logo.tiff",
                 [] { return Encode(Quadrants(20, 10, QImage::Format_Indexed8), "tiff"); }, 20, 10,
                 8, 0},
        LoadCase{"TiffDirectoryFirst", "plain.tif", [] { return PlainTiff(7, 5); }, 7, 5, 24, -1},
        LoadCase{"JpegCmyk", "cmyk.jpg", [] { return CmykJpeg(32, 24); }, 32, 24, 24, 12},
        LoadCase{"JpegFewRepeatedScans", "scans.jpg", [] { return JpegWithScans(20); }, 64, 64, 24,
                 -1},
        // The content decides, not the name.
        LoadCase{"JpegNamedBmp", "logo.bmp", [] { return Encode(Quadrants(64, 48), "jpg"); }, 64,
                 48, 24, 12},
        LoadCase{"BmpWithoutExtension", "logo", [] { return Encode(Quadrants(13, 9), "bmp"); }, 13,
                 9, 24, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LoadFromFileJpeg, KeepsTheResolutionOfTheFile)
{
    QImage image = Quadrants(16, 16);
    // 11811 per metre is the 300 dpi of the comment; the tolerance of 2 allows for rounding on the
    // way through the file.
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(11811);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.jpg"));
    TestSupport::WriteFile(path, Encode(image, "jpg"));
    TDIB dib;
    dib.LoadFromFile(path);
    EXPECT_NEAR(dib.Info().XPelsPerMeter, 11811, 2);
    EXPECT_NEAR(dib.Info().YPelsPerMeter, 11811, 2);
}

struct BadFileCase
{
    const char *name;
    // Makes the path to load inside the folder; returns it.
    std::function<QString(const QTemporaryDir &dir)> make;
};

void PrintTo(const BadFileCase &c, std::ostream *os)
{
    *os << c.name;
}

// Writes bytes under name in the folder and returns the full path, which most bad-file cases then
// hand to the loader.
QString WriteSample(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    TestSupport::WriteFile(path, bytes);
    return path;
}

// Drops the last cut bytes: CutBy(jpeg, 2) loses the final two.
QByteArray CutBy(const QByteArray &bytes, qsizetype cut)
{
    return bytes.left(bytes.size() - cut);
}

// Damages entropy-coded data in the middle of a JPEG.
QByteArray ScrambledJpeg()
{
    // A large striped picture, so the 400-byte window taken from the middle stays well inside the
    // file.
    QByteArray jpeg = Encode(Stripes(256, 256, true), "jpg");
    // Every byte in the window changes: 0xFF becomes 0x00 and anything else becomes 0xFF.
    for (qsizetype i = jpeg.size() / 2; i < jpeg.size() / 2 + 400; ++i)
        jpeg[i] = char(jpeg[i] == char(0xFF) ? 0x00 : 0xFF);
    return jpeg;
}

class LoadFromBadFile : public ::testing::TestWithParam<BadFileCase>
{
};

// A file that is no complete picture fails at once with the localised text, leaves the bitmap
// empty and does not notify; the picture held before is gone as well.
TEST_P(LoadFromBadFile, FailsAndLeavesTheBitmapEmpty)
{
    QTemporaryDir dir;
    const QString path = GetParam().make(dir);
    TWatched watched;
    // A picture held beforehand shows that a failed load discards it too.
    watched.Bitmap.SetHandle(DIBLib::ImageToDIB(Quadrants(4, 4)));
    watched.Notifications = 0;

    try {
        watched.Bitmap.LoadFromFile(path);
        // Reaching this line means the load returned normally, which counts as a failure for every
        // case in this table.
        FAIL() << "no error raised";
    } catch (const EZettaroError &e) {
        // Only EZettaroError is caught; any other exception escapes and fails the test on its own.
        EXPECT_EQ(e.Message(), CannotRead);
    }
    EXPECT_TRUE(watched.Bitmap.Empty());
    EXPECT_TRUE(watched.Bitmap.FileName().isEmpty());
    EXPECT_TRUE(HeaderIsZero(watched.Bitmap.Info()));
    EXPECT_EQ(watched.Notifications, 0);
}

// Covers paths that are no regular file, files in no accepted format, JPEG, BMP and TIFF files cut
// short or damaged, and headers that claim more pixels or scans than the loader accepts.
INSTANTIATE_TEST_SUITE_P(Cases, LoadFromBadFile,
                         ::
                             testing::Values(BadFileCase{"Missing",
                                                         [](const QTemporaryDir &d) {
                                                             return d.filePath("none.jpg");
                                                         }},
                                             BadFileCase{
                                                 "EmptyName",
                                                 [](const QTemporaryDir &) { return QString(); }},
                                             BadFileCase{"Folder",
                                                         [](const QTemporaryDir &d) {
                                                             // A folder carrying a picture's name, so the
                                                             // extension alone must not lead to reading it.
                                                             QDir(d.path()).mkdir("logo.jpg");
                                                             return d.filePath("logo.jpg");
                                                         }},
                                             // Opening a pipe for reading would wait for a writer
                                             // that never comes.
                                             BadFileCase{
                                                 "Fifo",
                                                 [](const QTemporaryDir &d) {
                                                     const QString p = d.filePath("pipe.jpg");
                                                     // mkfifo returns 0 on success; a pipe that cannot be
                                                     // created is reported here, inside the case.
                                                     EXPECT_EQ(
                                                         ::mkfifo(QFile::encodeName(p).constData(),
                                                                  0600),
                                                         0);
                                                     return p;
                                                 }},
                                             BadFileCase{"EndlessDevice",
                                                         [](const QTemporaryDir &) {
                                                             // An endless stream of zero bytes; the load must
                                                             // still fail instead of reading on.
                                                             return QStringLiteral("/dev/zero");
                                                         }},
                                             BadFileCase{"LinkToDevice",
                                                         [](const QTemporaryDir &d) {
                                                             const QString p =
                                                                 d.filePath("zero.bmp");
                                                             // A symbolic link with a picture's name that leads
                                                             // to the device, so the name alone says nothing
                                                             // about the target.
                                                             QFile::link("/dev/zero", p);
                                                             return p;
                                                         }},
                                             BadFileCase{"EmptyFile",
                                                         [](const QTemporaryDir &d) {
                                                             // An empty file; {} is an empty QByteArray.
                                                             return WriteSample(d, "empty.jpg", {});
                                                         }},
                                             BadFileCase{"Text",
                                                         [](const QTemporaryDir &d) {
                                                             // Plain text under a .bmp name.
                                                             return WriteSample(
                                                                 d, "text.bmp",
                                                                 "Kein Bild, nur Text\n");
                                                         }},
                                             BadFileCase{"PortablePixmap",
                                                         [](const QTemporaryDir &d) {
                                                             // A valid picture in a format other than JPEG, BMP
                                                             // or TIFF is refused as well.
                                                             return WriteSample(
                                                                 d, "logo.ppm",
                                                                 Encode(Quadrants(8, 8), "ppm"));
                                                         }},
                                             BadFileCase{"JpegMagicOnly",
                                                         [](const QTemporaryDir &d) {
                                                             // Nothing but the opening bytes of a JPEG.
                                                             return WriteSample(d, "logo.jpg",
                                                                                "\xFF\xD8\xFF");
                                                         }},
                                             BadFileCase{"JpegCutInHeader",
                                                         [](const QTemporaryDir &d) {
                                                             // The first 100 bytes end the file in its headers,
                                                             // before any picture data.
                                                             return WriteSample(
                                                                 d, "logo.jpg",
                                                                 Encode(Quadrants(64, 48), "jpg")
                                                                     .left(100));
                                                         }},
                                             BadFileCase{"JpegCutInData",
                                                         [](const QTemporaryDir &d) {
                                                             // Cut at half, so the coded data stops partway.
                                                             const QByteArray j = Encode(
                                                                 Stripes(256, 256, true), "jpg");
                                                             return WriteSample(
                                                                 d, "logo.jpg",
                                                                 j.left(j.size() / 2));
                                                         }},
                                             BadFileCase{"JpegWithoutEndMarker",
                                                         [](const QTemporaryDir &d) {
                                                             // Everything but the last two bytes, so the data is
                                                             // whole but the closing marker is gone.
                                                             return WriteSample(
                                                                 d, "logo.jpg",
                                                                 CutBy(Encode(Quadrants(64, 48),
                                                                              "jpg"),
                                                                       2));
                                                         }},
                                             BadFileCase{"JpegProgressiveCut",
                                                         [](const QTemporaryDir &d) {
                                                             // A progressive file cut after two thirds, so later
                                                             // scans are missing.
                                                             const QByteArray j =
                                                                 Encode(Stripes(256, 256, true),
                                                                        "jpg", true);
                                                             return WriteSample(
                                                                 d, "logo.jpg",
                                                                 j.left(j.size() * 2 / 3));
                                                         }},
                                             BadFileCase{"JpegScrambled",
                                                         [](const QTemporaryDir &d) {
                                                             return WriteSample(d, "logo.jpg",
                                                                                ScrambledJpeg());
                                                         }},
                                             // Each scan is a pass over the whole picture: endless
                                             // scans are an attack on the
                                             // processor.
                                             BadFileCase{"JpegEndlessScans",
                                                         [](const QTemporaryDir &d) {
                                                             // 600 repeated scans fail, while the 20 of
                                                             // JpegFewRepeatedScans still load, so the accepted
                                                             // count lies between the two.
                                                             return WriteSample(d, "scans.jpg",
                                                                                JpegWithScans(600));
                                                         }},
                                             // Refused from the frame header, before any pixel
                                             // memory is taken.
                                             BadFileCase{"JpegOverPixelLimit",
                                                         [](const QTemporaryDir &d) {
                                                             // One column more than 10000 x 10000, that is
                                                             // 100,010,000 pixels; the case expects even this
                                                             // small excess to be refused.
                                                             return WriteSample(
                                                                 d, "huge.jpg",
                                                                 JpegClaiming(10001, 10000));
                                                         }},
                                             BadFileCase{"JpegHugeClaim",
                                                         [](const QTemporaryDir &d) {
                                                             // 65000 x 65000 is 4,225,000,000 pixels, more than a
                                                             // signed 32-bit int holds, so the refusal must not
                                                             // depend on a width-by-height product in such a
                                                             // type.
                                                             return WriteSample(
                                                                 d, "huge.jpg",
                                                                 JpegClaiming(65000, 65000));
                                                         }},
                                             BadFileCase{"BmpCutInPixels",
                                                         [](const QTemporaryDir &d) {
                                                             // Ten bytes short at the end of the pixel rows.
                                                             return WriteSample(
                                                                 d, "logo.bmp",
                                                                 CutBy(Encode(Quadrants(30, 20),
                                                                              "bmp"),
                                                                       10));
                                                         }},
                                             BadFileCase{"BmpHeadersOnly",
                                                         [](const QTemporaryDir &d) {
                                                             // 60 bytes keep the headers but no pixels.
                                                             return WriteSample(
                                                                 d, "logo.bmp",
                                                                 Encode(Quadrants(30, 20), "bmp")
                                                                     .left(60));
                                                         }},
                                             BadFileCase{"BmpCutInHeader",
                                                         [](const QTemporaryDir &d) {
                                                             // 20 bytes stop inside the headers.
                                                             return WriteSample(
                                                                 d, "logo.bmp",
                                                                 Encode(Quadrants(30, 20), "bmp")
                                                                     .left(20));
                                                         }},
                                             BadFileCase{"BmpOverPixelLimit",
                                                         [](const QTemporaryDir &d) {
                                                             return WriteSample(
                                                                 d, "huge.bmp",
                                                                 BmpHeaders(20000, 20000, 8, 1, 2,
                                                                            2));
                                                         }},
                                             BadFileCase{"BmpUnknownCompression",
                                                         [](const QTemporaryDir &d) {
                                                             return WriteSample(
                                                                 d, "logo.bmp",
                                                                 BmpHeaders(4, 4, 24, 9, 48, 48));
                                                         }},
                                             BadFileCase{"TiffCutInDirectory",
                                                         [](const QTemporaryDir &d) {
                                                             return WriteSample(
                                                                 d, "logo.tif",
                                                                 CutBy(Encode(Quadrants(30, 20),
                                                                              "tiff"),
                                                                       10));
                                                         }},
                                             BadFileCase{"TiffCutInPixels",
                                                         [](const QTemporaryDir &d) {
                                                             return WriteSample(
                                                                 d, "plain.tif",
                                                                 PlainTiff(40, 30, 1000));
                                                         }},
                                             BadFileCase{"TiffOverPixelLimit",
                                                         [](const QTemporaryDir &d) {
                                                             return WriteSample(
                                                                 d, "huge.tif",
                                                                 PlainTiff(20000, 20000, 30));
                                                         }}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- drawing -----------------------------------------------------------------------------

struct DrawCase
{
    const char *name;
    // Draw for the printer (true) or for the screen (false).
    bool printer;
    bool columns; // stripes that resampling in x (columns) or in y (rows) turns grey
    // Size of the target box on the device.
    int w, h;
    // Whether the box must show mostly grey ink, that is, whether the logo was reduced across its
    // stripes.
    bool resampled;
    // Convert the logo to an 8-bit palette first, so paletted logos are checked on the same paths
    // as 24-bit ones.
    bool paletted = false;
};

void PrintTo(const DrawCase &c, std::ostream *os)
{
    *os << c.name;
}

class DrawOnDevice : public ::testing::TestWithParam<DrawCase>
{
};

// A 2000 x 1000 logo of one-pixel stripes: resampling averages them to grey, while drawing
// without blending keeps pure black and white. So the ink tells whether the logo was reduced
// in that direction before it was drawn.
TEST_P(DrawOnDevice, ReducesOnlyForThePrinterAndOnlyWhereTheLogoIsLarger)
{
    const DrawCase &c = GetParam();
    TDIB logo;
    const QImage stripes = Stripes(2000, 1000, c.columns);
    logo.SetHandle(DIBLib::ImageToDIB(c.paletted ? stripes.convertToFormat(QImage::Format_Indexed8)
                                                 : stripes));
    ASSERT_EQ(logo.Info().BitCount, c.paletted ? 8 : 24);
    // A 10-pixel red border around the box reveals any drawing outside it.
    QImage device(c.w + 20, c.h + 20, QImage::Format_RGB32);
    device.fill(qRgb(255, 0, 0));
    QPainter painter(&device);
    logo.DrawOnDevice(painter, 10, 10, c.w, c.h, c.printer);
    painter.end();

    int grey = 0;
    int pure = 0;
    for (int y = 10; y < 10 + c.h; ++y) {
        for (int x = 10; x < 10 + c.w; ++x) {
            const QRgb p = device.pixel(x, y);
            // The red background has green 0 while all logo ink is grey, so red equal to green
            // means the logo covers that point.
            ASSERT_EQ(qRed(p), qGreen(p)) << "not covered at " << x << "," << y;
            // 0 and 255 are stripes kept as they were; 61 to 194 counts as averaged grey, with a
            // margin at both ends for pixels that are only partly blended.
            if (qGreen(p) == 0 || qGreen(p) == 255)
                ++pure;
            else if (qGreen(p) > 60 && qGreen(p) < 195)
                ++grey;
        }
    }
    const int area = c.w * c.h;
    // A reduced logo must be more than 90 % grey; an unreduced one must be pure black and white in
    // every pixel.
    if (c.resampled)
        EXPECT_GT(grey, area * 9 / 10);
    else
        EXPECT_EQ(pure, area);
    // The pixels just outside the box's top left and bottom right corners stay red.
    EXPECT_EQ(device.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_EQ(device.pixel(10 + c.w, 10 + c.h), qRgb(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOnDevice,
    ::testing::Values(DrawCase{"PrinterSmallerBoxColumns", true, true, 300, 150, true},
                      DrawCase{"PrinterSmallerBoxRows", true, false, 300, 150, true},
                      // 3000 x 100: reduced to 2000 x 100, then stretched to 3000 by the device.
                      DrawCase{"PrinterWideBoxColumns", true, true, 3000, 100, false},
                      DrawCase{"PrinterWideBoxRows", true, false, 3000, 100, true},
                      DrawCase{"PrinterLargerBoxColumns", true, true, 3000, 1500, false},
                      DrawCase{"PrinterLargerBoxRows", true, false, 3000, 1500, false},
                      DrawCase{"ScreenSmallerBoxColumns", false, true, 300, 150, false},
                      DrawCase{"ScreenSmallerBoxRows", false, false, 300, 150, false},
                      DrawCase{"ScreenWideBoxRows", false, false, 3000, 100, false},
                      DrawCase{"PrinterSmallerBoxPaletted", true, true, 300, 150, true, true},
                      DrawCase{"ScreenSmallerBoxPaletted", false, true, 300, 150, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TDIBDraw, DrawsNothingWithoutPictureOrArea)
{
    QImage device(50, 50, QImage::Format_RGB32);
    device.fill(Qt::white);
    QPainter painter(&device);
    TDIB empty;
    // An empty bitmap draws nothing even into a box of real size.
    empty.DrawOnDevice(painter, 0, 0, 50, 50, false);
    TDIB logo;
    logo.SetHandle(DIBLib::ImageToDIB(Quadrants(4, 4)));
    // Zero width and negative height draw nothing, even for the printer.
    logo.DrawOnDevice(painter, 10, 10, 0, 20, true);
    logo.DrawOnDevice(painter, 10, 10, 20, -5, false);
    painter.end();
    // The mono round trip alters any pixel that is not pure black or white; the loop then demands
    // that every pixel is white.
    EXPECT_EQ(device.convertToFormat(QImage::Format_Mono).convertToFormat(QImage::Format_RGB32),
              device);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(device.pixel(x, y), qRgb(255, 255, 255));
}

// Turning for a layout laid sideways into its slot: clockwise on the page.
TEST(TDIBTurn, TurnsClockwiseIntoWhiteBounds)
{
    TDIB dib;
    dib.SetHandle(DIBLib::ImageToDIB(Quadrants(6, 4)));
    // Turning 6 x 4 by 90 degrees swaps the sides; clockwise, the bottom left quadrant comes to
    // the top left corner and the top left quadrant to the top right.
    dib.Turn(90.0f);
    ASSERT_EQ(dib.Width(), 4);
    ASSERT_EQ(dib.Height(), 6);
    EXPECT_EQ(PixelOf(*dib.Handle(), 0, 0), BottomLeft);
    EXPECT_EQ(PixelOf(*dib.Handle(), 3, 0), TopLeft);

    dib.SetHandle(DIBLib::ImageToDIB(Quadrants(6, 4)));
    // Turning the other way brings the top right quadrant to the top left corner.
    dib.Turn(-90.0f);
    EXPECT_EQ(PixelOf(*dib.Handle(), 0, 0), TopRight);

    dib.SetHandle(DIBLib::ImageToDIB(Quadrants(60, 40)));
    // At 30 degrees the turned picture needs a larger box, and its corners, which the picture does
    // not cover, are white.
    dib.Turn(30.0f);
    EXPECT_GT(dib.Width(), 60);
    EXPECT_GT(dib.Height(), 40);
    EXPECT_EQ(PixelOf(*dib.Handle(), 0, 0), QColor(255, 255, 255));

    TDIB empty;
    // Turning an empty bitmap leaves it empty.
    empty.Turn(90.0f);
    EXPECT_TRUE(empty.Empty());
}
