/*
 * Checks TScaleCanvas by drawing on white bitmaps and a PDF writer and then reading back pixels,
 * pen and font state. Most checks are tables: each TEST_P takes a row through GetParam(), PrintTo
 * prints the row by its name, and that name becomes the test name. The expected numbers are traced
 * from each row's inputs. The groups cover which pixels rectangle and line calls cover, how pen
 * widths in millimetres round, how device font height follows zoom and resolution, how font edits
 * reach the device, where printer pages put millimetre zero, and where device text lands.
 */
#include "DrawingTestSupport.h"
#include "drawing/uScaler.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <functional>

using namespace DrawingTest;

namespace {

// ---------------------------------------------------------------------------------------------
// Which pixels the rectangle operations cover

struct CoverageRow
{
    const char *name;
    std::function<void(TScaleCanvas &)> draw;
    // Expected ink box with inclusive corners, as InkBounds returns it; an empty QRect means
    // nothing is drawn.
    QRect bounds;
    int pixels;
};

// Google Test picks up this overload for the row type and prints the row by its name instead of
// its raw bytes.
void PrintTo(const CoverageRow &row, std::ostream *os)
{
    *os << row.name;
}

class Coverage : public ::testing::TestWithParam<CoverageRow>
{
};

TEST_P(Coverage, CoversTheExpectedPixels)
{
    QImage image = WhiteImage(100, 70);
    {
        // The canvas is scoped to this block so that it is destroyed before the image is read
        // back.
        TScaleCanvas canvas(&image);
        canvas.SetPenColor(Qt::black);
        // A device width of 0 still paints one pixel wide, as the pen table shows, so every
        // outline below is one pixel thick.
        canvas.SetPenWidthDevice(0);
        canvas.SetBrushColor(Qt::black);
        canvas.SetBrushStyle(Qt::SolidPattern);
        GetParam().draw(canvas);
    }
    EXPECT_EQ(InkBounds(image), GetParam().bounds);
    EXPECT_EQ(CountNonWhite(image), GetParam().pixels);
}

// Rectangle covers both corner coordinates, so 0..85 by 0..55 is 86 × 56 pixels, while FillRect
// stops one short at 85 × 55. The outline of 10..20 by 10..15 is two rows of 11 plus two columns
// over the 4 rows between them. Without a pen, the inside is 10..19 by 10..14, which is 10 × 5
// pixels.
const CoverageRow kCoverage[] = {
    {"RectangleDrawsRightAndBottomEdge", [](auto &c) { c.Rectangle(0, 0, 85, 55); },
     QRect(QPoint(0, 0), QPoint(85, 55)), 86 * 56},
    {"FillRectStopsBeforeRightAndBottomEdge", [](auto &c) { c.FillRect(0, 0, 85, 55); },
     QRect(QPoint(0, 0), QPoint(84, 54)), 85 * 55},
    {"RectangleWithClearBrushIsOnlyItsOutline",
     [](auto &c) {
         c.SetBrushStyle(Qt::NoBrush);
         c.Rectangle(10, 10, 20, 15);
     },
     QRect(QPoint(10, 10), QPoint(20, 15)), 2 * 11 + 2 * 4},
    {"RectangleWithoutPenIsOnlyItsInside",
     [](auto &c) {
         c.SetPenStyle(Qt::NoPen);
         c.Rectangle(10, 10, 20, 15);
     },
     QRect(QPoint(10, 10), QPoint(19, 14)), 10 * 5},
    {"FillRectWithClearBrushDrawsNothing",
     [](auto &c) {
         c.SetBrushStyle(Qt::NoBrush);
         c.FillRect(10, 10, 20, 15);
     },
     QRect(), 0},
    {"FillRectFollowsTheOffsets",
     [](auto &c) {
         // Card origin 5 and scroll -3 move logical (0, 0) to device (5, 3): the origin is added
         // and the scroll subtracted, so the 2 × 2 fill lands on 5..6 by 3..4.
         c.SetCardOriginX(5);
         c.SetScrollY(-3);
         c.FillRect(0, 0, 2, 2);
     },
     QRect(QPoint(5, 3), QPoint(6, 4)), 4},
    {"RectangleGivenBackwardsIsTheSame", [](auto &c) { c.Rectangle(20, 15, 10, 10); },
     QRect(QPoint(10, 10), QPoint(20, 15)), 11 * 6},
    {"LineIncludesBothEnds", [](auto &c) { c.Line(3, 7, 30, 7); },
     QRect(QPoint(3, 7), QPoint(30, 7)), 28},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvas, Coverage, ::testing::ValuesIn(kCoverage),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Pen widths

struct PenRow
{
    const char *name;
    float mm;
    int penWidth;
    int rows;
};

void PrintTo(const PenRow &row, std::ostream *os)
{
    *os << row.name;
}

class PenWidth : public ::testing::TestWithParam<PenRow>
{
};

TEST_P(PenWidth, IsRoundedAndAtLeastOnePixel)
{
    QImage image = WhiteImage(400, 100);
    {
        TScaleCanvas canvas(&image);
        // Screen scale is 96 / 25.4 ≈ 3.78 pixels per millimetre. So 0.2 mm is 0.76 → 1, 1 mm is
        // 3.78 → 4 and 0.1 mm is 0.38 → 0. A negative width is also 0, and width 0 still paints
        // one row.
        canvas.Reset(stScreen);
        canvas.SetPenColor(Qt::black);
        canvas.SetPenWidth(GetParam().mm);
        EXPECT_EQ(canvas.Pen().width(), GetParam().penWidth);
        canvas.Line(10, 10, 90, 10);
    }
    EXPECT_EQ(InkBounds(image).height(), GetParam().rows);
}

const PenRow kPens[] = {
    {"FifthOfAMillimetreIsOnePixel", 0.2f, 1, 1},
    {"TenthOfAMillimetreIsWidthZeroYetDrawn", 0.1f, 0, 1},
    {"OneMillimetre", 1.0f, 4, 4},
    {"NegativeIsThinnest", -1.0f, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvas, PenWidth, ::testing::ValuesIn(kPens),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The device font

struct DeviceFontRow
{
    const char *name;
    double deviceDpi;
    float zoom;
    int points;
    int height;
};

void PrintTo(const DeviceFontRow &row, std::ostream *os)
{
    *os << row.name;
}

class DeviceFontHeight : public ::testing::TestWithParam<DeviceFontRow>
{
};

TEST_P(DeviceFontHeight, FollowsZoomAndResolutionTruncated)
{
    const DeviceFontRow &row = GetParam();
    // Only the device resolution varies; the logical font stays at 96 dpi.
    QImage image = WhiteImage(10, 10, row.deviceDpi);
    TScaleCanvas canvas(&image);
    canvas.SetFont(Font(QStringLiteral("Arial"), row.points));
    canvas.SetZoomFactor(row.zoom);
    EXPECT_EQ(canvas.DeviceFont().Height, row.height);
    // A font counts as too small exactly when its device height truncates to 0.
    EXPECT_EQ(canvas.FontTooSmall(), row.height == 0);
}

// Expected heights follow trunc(logical height × zoom × device dpi / 96), the formula the fit test
// checks, with logical height −9 for 7 pt and −19 for 14 pt. Traced: −9 × 600/96 = −56.25 → −56,
// −19 × 1200/96 = −237.5 → −237, −9 × 0.2 = −1.8 → −1 and −9 × 0.1 = −0.9 → 0.
const DeviceFontRow kDeviceFonts[] = {
    {"ScreenTrueSize", 96, 1.0f, 7, -9},     {"Printer600", 600, 1.0f, 7, -56},
    {"Printer1200", 1200, 1.0f, 14, -237},   {"ZoomFifth", 96, 0.2f, 7, -1},
    {"ZoomTenthIsTooSmall", 96, 0.1f, 7, 0}, {"ZoomedIn", 96, 3.0f, 7, -27},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvas, DeviceFontHeight, ::testing::ValuesIn(kDeviceFonts),
                         [](const auto &info) { return std::string(info.param.name); });

// Counts how often the logical font is applied to the device.
class CountingCanvas : public TScaleCanvas
{
public:
    using TScaleCanvas::TScaleCanvas;
    int applied = 0;

protected:
    // Counts each application and still calls the base, so the device keeps receiving the font.
    void FontChanged() override
    {
        ++applied;
        TScaleCanvas::FontChanged();
    }
};

TEST(ScaleCanvas, FontAngleIsEscapementInTenthsCounterClockwise)
{
    QImage image = WhiteImage(10, 10);
    CountingCanvas canvas(&image);
    // The angle is in degrees clockwise, while escapement is in tenths of a degree
    // counter-clockwise. So −90 becomes 900 and 45.04 becomes −450.
    canvas.SetFontAngle(-90);
    EXPECT_EQ(canvas.LogicalFont().Escapement(), 900);
    EXPECT_EQ(canvas.DeviceFont().Escapement, 900);
    const int applied = canvas.applied;
    // Setting the same angle again must not apply the font to the device a second time.
    canvas.SetFontAngle(-90);
    EXPECT_EQ(canvas.applied, applied);
    canvas.SetFontAngle(45.04f);
    EXPECT_EQ(canvas.DeviceFont().Escapement, -450);
    canvas.SetFontAngle(0);
    EXPECT_EQ(canvas.DeviceFont().Escapement, 0);
}

TEST(ScaleCanvas, ChangesOnTheReturnedFontReachTheDevice)
{
    QImage image = WhiteImage(10, 10, 600);
    TScaleCanvas canvas(&image);
    canvas.SetFont(Font(QStringLiteral("Arial"), 7));
    // This is a reference to the canvas's own logical font, so edits through it must update the
    // device font without another SetFont call. For example, 14 pt is −19 logical, and −19 ×
    // 600/96 = −118.75 → −118.
    TLogicalFont &font = canvas.GetFont();
    font.SetSize(14);
    EXPECT_EQ(canvas.DeviceFont().Height, -118);
    font.SetBold(true);
    EXPECT_TRUE(canvas.DeviceFont().Styles.Bold);
    font.SetName(QStringLiteral("Liberation Serif"));
    EXPECT_EQ(canvas.DeviceFont().Name, QStringLiteral("Liberation Serif"));
    font.SetColor(Qt::blue);
    EXPECT_EQ(canvas.DeviceFont().Color, QColor(Qt::blue));
}

TEST(ScaleCanvas, SetFontCopiesAndLeavesTheCallersFontAlone)
{
    QImage image = WhiteImage(10, 10);
    TScaleCanvas canvas(&image);
    TLogicalFont mine = Font(QStringLiteral("Arial"), 12);
    // SetFont stores a copy, so resizing the canvas font to 8 pt (−11 at 96 dpi) leaves mine at
    // 12.
    canvas.SetFont(mine);
    canvas.GetFont().SetSize(8);
    EXPECT_EQ(mine.Size(), 12);
    EXPECT_EQ(canvas.LogicalFont().Size(), 8);
    EXPECT_EQ(canvas.DeviceFont().Height, -11);
}

TEST(ScaleCanvas, StartsWithThePaintersFont)
{
    QImage image = WhiteImage(10, 10);
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSize(12);
    font.setBold(true);
    painter.setFont(font);
    {
        // When built on an already active painter, the canvas takes the painter's font as its
        // logical font and hands the same painter back as its device canvas.
        TScaleCanvas canvas(&painter);
        EXPECT_EQ(canvas.LogicalFont().Name(), QStringLiteral("Liberation Serif"));
        EXPECT_EQ(canvas.LogicalFont().Size(), 12);
        EXPECT_TRUE(canvas.LogicalFont().Styles().Bold);
        EXPECT_EQ(canvas.DeviceCanvas(), &painter);
    }
    // The painter is the caller's: the canvas leaves it running.
    EXPECT_TRUE(painter.isActive());
}

// ---------------------------------------------------------------------------------------------
// Printers

TEST(ScaleCanvas, PdfPageCountsMillimetresFromThePaperEdge)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // The page is 600 dpi with margins of 10 mm left and right and 5 mm top and bottom. At that
    // resolution, 10 mm is about 236 pixels and 5 mm about 118.
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(10, 5, 10, 5), QPageLayout::Millimeter));
    TScaleCanvas canvas(static_cast<QPaintDevice *>(&pdf));
    EXPECT_TRUE(canvas.IsPrinter());
    canvas.Reset(stPrinter);
    EXPECT_FLOAT_EQ(canvas.PixelsPerMMY(), float(600 / 25.4));
    // The shift is where the writer puts the painter's origin (Qt rounds the margins through
    // points, so 10 mm become 233 pixels rather than 236).
    const QRect paint = pdf.pageLayout().paintRectPixels(600);
    EXPECT_EQ(canvas.DeviceShiftX(), paint.left());
    EXPECT_EQ(canvas.DeviceShiftY(), paint.top());
    EXPECT_NEAR(canvas.DeviceShiftX(), 236, 4);
    EXPECT_NEAR(canvas.DeviceShiftY(), 118, 2);
    // Millimetres count from the paper edge, so millimetre 0 lies left of the painter's origin by
    // the margin in pixels.
    EXPECT_EQ(canvas.MMToDeviceX(0), -paint.left());
    EXPECT_EQ(canvas.DeviceResolution(), 600.0);
}

TEST(ScaleCanvas, BitmapBecomesAPrinterWhenGivenItsMetrics)
{
    QImage image = WhiteImage(10, 10);
    TScaleCanvas canvas(&image);
    EXPECT_FALSE(canvas.IsPrinter());
    canvas.SetFont(Font(QStringLiteral("Arial"), 7));
    // Setting printer metrics turns the bitmap into a 600-dpi printer and reapplies the font, so 7
    // pt becomes −9 × 600/96 → −56. The last two values are subtracted as device offsets: 15 mm is
    // 354.3 → 354 pixels, less 50, which gives 304; 10 mm is 236, less 40, which gives 196.
    canvas.SetPrinterMetrics(TPrinterMetrics{600, 600, 50, 40});
    EXPECT_TRUE(canvas.IsPrinter());
    EXPECT_EQ(canvas.DeviceFont().Height, -56);
    canvas.Reset(stPrinter);
    EXPECT_EQ(canvas.MMToDeviceX(15), 304);
    EXPECT_EQ(canvas.MMToDeviceY(10), 196);
}

// ---------------------------------------------------------------------------------------------
// Device text output

TEST(ScaleCanvas, TextTurnsAboutItsStartPoint)
{
    QImage image = WhiteImage(300, 300);
    const int advances[] = {20, 20, 20, 20, 20};
    int cell = 0;
    {
        TScaleCanvas canvas(&image);
        canvas.SetFont(Font(QStringLiteral("Arial"), 20));
        cell = -canvas.DeviceFont().Height * 2;
        canvas.SetFontAngle(-90);
        EXPECT_TRUE(canvas.TextOutDevice(150, 150, u"HHHHH", advances));
    }
    MaybeSave(image, QStringLiteral("text_upwards"));
    // Reading upwards: the line runs up from the start point, the cell lies to its right.
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 150);
    EXPECT_LE(ink.right(), 150 + cell);
    EXPECT_LE(ink.bottom(), 150);
    EXPECT_GE(ink.top(), 150 - 100 - 1);
    EXPECT_GT(ink.height(), ink.width());
}

TEST(ScaleCanvas, SolidBrushPaintsTheTextCell)
{
    QImage image = WhiteImage(200, 60);
    const int advances[] = {30, 30};
    {
        TScaleCanvas canvas(&image);
        canvas.SetFont(Font(QStringLiteral("Arial"), 20));
        canvas.SetBrushColor(Qt::yellow);
        canvas.SetBrushStyle(Qt::SolidPattern);
        // The advances 30 + 30 make the cell span x = 10..69, starting at the start point's top,
        // so pixel 70 must stay white.
        canvas.TextOutDevice(10, 5, u"ab", advances);
    }
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(69, 5), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(70, 5), qRgb(255, 255, 255));
}

} // namespace

namespace {

TEST(ScaleCanvas, UnderlineRunsBelowTheWholeLine)
{
    // The underline must push the ink lower and span the whole line of four 25-pixel advances from
    // x = 10, allowing up to 2 pixels short.
    QRect ink[2];
    for (int underline = 0; underline < 2; ++underline) {
        QImage image = WhiteImage(300, 80);
        const int advances[] = {25, 25, 25, 25};
        {
            TScaleCanvas canvas(&image);
            canvas.SetFont(
                Font(QStringLiteral("Arial"), 24, TFontStyles{false, false, bool(underline)}));
            canvas.TextOutDevice(10, 10, u"xxxx", advances);
        }
        ink[underline] = InkBounds(image);
    }
    EXPECT_GT(ink[1].bottom(), ink[0].bottom());
    EXPECT_LE(ink[1].left(), 10);
    EXPECT_GE(ink[1].right(), 10 + 100 - 2);
}

} // namespace
