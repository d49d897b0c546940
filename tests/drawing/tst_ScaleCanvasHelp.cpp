/*
 * Checks the text helper returned by ScaleCanvasHelper(). It turns millimetre character widths
 * into whole-pixel advances and measures text in millimetres alike on every device. It also lays
 * out blocks of lines in a box with alignment, blank lines, clipping, rotation about a centre,
 * greying of tiny text and shrinking to a width. Most drawing tests use a PrinterPage, then
 * compare the ink found by the support functions with positions from MMToDeviceX, MMToDeviceY and
 * MMToDeviceSize. Alignment codes are 0 for left or top, 1 for centre and 2 for right or bottom;
 * other codes act as 0.
 */
#include "DrawingTestSupport.h"
#include "drawing/uScaleCanvasHelp.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>

using namespace DrawingTest;

namespace {

const QString kArial = QStringLiteral("Arial");

// A 600-dpi bitmap that stands in for a printer page, w x h millimetres.
struct PrinterPage
{
    // Pixel size rounds up: 50 mm at 600 dpi is 1181.1 → 1182 pixels.
    PrinterPage(float wmm, float hmm, double dpi = 600.0)
        : image(
              WhiteImage(int(std::ceil(wmm * dpi / 25.4)), int(std::ceil(hmm * dpi / 25.4)), dpi)),
          canvas(&image)
    {
        // Zero offsets put millimetre 0 on pixel 0, so ink positions compare directly with
        // MMToDevice results.
        canvas.SetPrinterMetrics(TPrinterMetrics{dpi, dpi, 0, 0});
        canvas.Reset(stPrinter);
    }
    // Declared before canvas so it is constructed first; the canvas is built from its address.
    QImage image;
    TScaleCanvas canvas;
};

// ---------------------------------------------------------------------------------------------
// Advances

struct AdvanceRow
{
    const char *name;
    TSingleArray widths;
    float pixelsPerMM;
    TIntegerArray expected;
};

void PrintTo(const AdvanceRow &row, std::ostream *os)
{
    *os << row.name;
}

class Advances : public ::testing::TestWithParam<AdvanceRow>
{
};

// Each character ends at its running total in pixels rounded to nearest, and its advance is the
// step from the previous end, so rounding errors never add up along the line.
TEST_P(Advances, EndEachCharacterOnTheNearestPixel)
{
    QImage image = WhiteImage(1, 1);
    TScaleCanvas canvas(&image);
    // WidthsToAdvances is expected to follow this vertical scale.
    canvas.SetPixelsPerMMY(GetParam().pixelsPerMM);
    EXPECT_EQ(ScaleCanvasHelper().WidthsToAdvances(canvas, GetParam().widths), GetParam().expected);
}

// At 96 dpi, 0.3 mm is 1.13 pixels: the ends 1.13, 2.27, 3.40 and 4.54 round to 1, 2, 3 and 5,
// giving advances 1, 1, 1, 2, and the pattern repeats. Zero widths end where the previous
// character ended, so ends 3, 3, 3, 6 give 3, 0, 0, 3.
const AdvanceRow kAdvances[] = {
    {"TwelveThirdsOfAMillimetreAt96Dpi",
     TSingleArray(12, 0.3f),
     float(96 / 25.4),
     {1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2}},
    // Ends at 2.5, 5, 7.5 and 10 pixels: 2, 5, 8, 10.
    {"HalvesGoToEven", {0.25f, 0.25f, 0.25f, 0.25f}, 10.0f, {2, 3, 3, 2}},
    {"ZeroWidthsStayOnTheSamePixel", {1.0f, 0.0f, 0.0f, 1.0f}, 3.0f, {3, 0, 0, 3}},
    {"Nothing", {}, 3.0f, {}},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvasHelp, Advances, ::testing::ValuesIn(kAdvances),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Measuring

TEST(ScaleCanvasHelp, MeasuresTheSameOnEveryDevice)
{
    // Measures a zoomed screen and a 1200-dpi printer with the same font and expects exactly equal
    // floats, empty last line included, so measuring must not depend on device pixels.
    const QStringList lines{QStringLiteral("Dr. Jürgen Wolf"), QStringLiteral("fjord 42"),
                            QString()};
    QImage screenImage = WhiteImage(10, 10);
    TScaleCanvas screen(&screenImage);
    screen.Reset(stScreen);
    screen.SetZoomFactor(0.37f);
    PrinterPage printer(1, 1, 1200);
    for (TScaleCanvas *canvas : {&screen, &printer.canvas})
        canvas->SetFont(Font(kArial, 9, TFontStyles{true, false, false}));

    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    const TTextSize a = helper.MeasureLines(screen, lines);
    const TTextSize b = helper.MeasureLines(printer.canvas, lines);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(helper.CharWidths(screen, lines[0]), helper.CharWidths(printer.canvas, lines[0]));
}

TEST(ScaleCanvasHelp, LineHeightIsTheFontsLineSpacing)
{
    QImage image = WhiteImage(10, 10);
    TScaleCanvas canvas(&image);
    canvas.SetFont(Font(kArial, 10));
    // Arial's cell plus external leading is 2355/2048 of its em.
    const float lineHeight = 10 * 2355.0f / 2048.0f * 25.4f / 72.0f;
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    EXPECT_NEAR(helper.MeasureLines(canvas, {"a", "", "c"}).Height, 3 * lineHeight, 0.001f);
    EXPECT_NEAR(helper.MeasureText(canvas, "x").Height, lineHeight, 0.001f);
    EXPECT_EQ(helper.MeasureLines(canvas, {}).Width, 0.0f);
    EXPECT_EQ(helper.MeasureLines(canvas, {}).Height, 0.0f);
    // Lines are measured as they are, blanks included, and the widest counts.
    EXPECT_GT(helper.MeasureText(canvas, "  ab").Width, helper.MeasureText(canvas, "ab").Width);
    EXPECT_EQ(helper.LinesWidth(canvas, {"ab", "abc", "a"}),
              helper.MeasureText(canvas, "abc").Width);
}

TEST(ScaleCanvasHelp, PositiveHeightIsTheCellNotTheEm)
{
    QImage image = WhiteImage(10, 10);
    TScaleCanvas canvas(&image);
    TLogicalFont font = Font(kArial, 12);
    canvas.SetFont(font);
    const float em = ScaleCanvasHelper().MeasureText(canvas, "Hamburg").Width;
    // Flipping the sign of the height turns an em height into a cell height, so the same 12 pt
    // gives smaller text: widths shrink by 2048/2288 ≈ 0.895.
    font.SetHeight(-font.Height());
    canvas.SetFont(font);
    const float cell = ScaleCanvasHelper().MeasureText(canvas, "Hamburg").Width;
    // Liberation Sans: ascent + descent = 2288 of 2048 units per em.
    EXPECT_NEAR(cell / em, 2048.0 / 2288.0, 1e-4);
}

// CharWidths trims the first glyph's left and the last glyph's right bearing: their sum is the
// ink width, which the drawn text must show.
struct InkWidthRow
{
    const char *name;
    QString text;
    TFontStyles styles;
};

void PrintTo(const InkWidthRow &row, std::ostream *os)
{
    *os << row.name;
}

class InkWidth : public ::testing::TestWithParam<InkWidthRow>
{
};

TEST_P(InkWidth, SumOfCharWidthsIsTheDrawnInk)
{
    // At 600 dpi the summed widths in millimetres convert to pixels and must match the ink's width
    // within 1.5 pixels.
    PrinterPage page(80, 30);
    page.canvas.SetFont(Font(kArial, 24, GetParam().styles));
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    const TSingleArray widths = helper.CharWidths(page.canvas, GetParam().text);
    ASSERT_EQ(widths.size(), size_t(GetParam().text.size()));
    // One line in the box 5..75 mm across and 5..25 mm down, left and top aligned, with no centre
    // and no rotation.
    helper.DrawTextLines(page.canvas, {GetParam().text}, 5, 5, 75, 25, 0, 0, {}, 0);
    const QRect ink = InkBounds(page.image);
    EXPECT_NEAR(ink.width(), page.canvas.MMToDeviceSize(TScaleCanvasHelper::SumOf(widths)), 1.5);
}

const InkWidthRow kInkWidths[] = {
    {"OneCharacterIsItsInk", QStringLiteral("W"), {}},
    {"NegativeLeftBearing", QStringLiteral("j"), {}},
    {"OverhangingItalic", QStringLiteral("f"), {false, true, false}},
    {"Word", QStringLiteral("Hamburg"), {}},
    {"BoldWord", QStringLiteral("fjordW"), {true, false, false}},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvasHelp, InkWidth, ::testing::ValuesIn(kInkWidths),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScaleCanvasHelp, CharWidthsOfBlanksAndEmptyText)
{
    QImage image = WhiteImage(10, 10);
    TScaleCanvas canvas(&image);
    canvas.SetFont(Font(kArial, 10));
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    EXPECT_TRUE(helper.CharWidths(canvas, QString()).empty());
    const TSingleArray blanks = helper.CharWidths(canvas, QStringLiteral(" a "));
    ASSERT_EQ(blanks.size(), 3u);
    // A leading blank keeps its whole advance; a trailing one has no ink and adds nothing.
    EXPECT_NEAR(blanks[0], helper.MeasureText(canvas, " ").Width, 1e-6);
    EXPECT_EQ(blanks[2], 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Alignment of the ink

struct EdgeRow
{
    const char *name;
    QString text;
    std::uint8_t halign;
    TFontStyles styles;
    bool aligned; // TextOutAligned instead of DrawTextLines
};

void PrintTo(const EdgeRow &row, std::ostream *os)
{
    *os << row.name;
}

class InkEdge : public ::testing::TestWithParam<EdgeRow>
{
};

TEST_P(InkEdge, TouchesTheBoxEdgeAt600Dpi)
{
    const EdgeRow &row = GetParam();
    const float left = 5, right = 45;
    PrinterPage page(50, 25);
    page.canvas.SetFont(Font(kArial, 36, row.styles));
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    // The anchor is the box's right edge for right alignment and its left edge otherwise, 5 mm
    // down.
    if (row.aligned)
        helper.TextOutAligned(page.canvas, row.text, row.halign == 2 ? right : left, 5, row.halign,
                              0);
    else
        helper.DrawTextLines(page.canvas, {row.text}, left, 5, right, 20, row.halign, 0, {}, 0);
    MaybeSave(page.image, QStringLiteral("edge_%1").arg(QLatin1String(row.name)));
    const QRect ink = InkBounds(page.image);
    ASSERT_FALSE(ink.isEmpty());
    // Column n covers [n, n + 1): the ink starts at its first column and ends after its last.
    if (row.halign == 2)
        EXPECT_NEAR(ink.right() + 1, page.canvas.MMToDeviceX(right), 1);
    else
        EXPECT_NEAR(ink.left(), page.canvas.MMToDeviceX(left), 1);
}

// Leading blanks and a tab, or trailing blanks, must not keep the ink away from the box edge.
const EdgeRow kEdges[] = {
    {"LeftJ", QStringLiteral("j"), 0, {}, false},
    {"LeftW", QStringLiteral("W"), 0, {}, false},
    {"LeftF", QStringLiteral("f"), 0, {}, false},
    {"LeftItalicJump", QStringLiteral("jump"), 0, {false, true, false}, false},
    {"LeftTrimsBlanks", QStringLiteral("  \tjW"), 0, {}, false},
    {"RightJ", QStringLiteral("j"), 2, {}, false},
    {"RightW", QStringLiteral("W"), 2, {}, false},
    {"RightF", QStringLiteral("f"), 2, {}, false},
    {"RightItalicF", QStringLiteral("Golf"), 2, {false, true, false}, false},
    {"RightTrimsBlanks", QStringLiteral("Wolf  "), 2, {}, false},
    {"RightBoldWord", QStringLiteral("Kopf"), 2, {true, false, false}, false},
    {"AnchoredRightF", QStringLiteral("Elf"), 2, {}, true},
    {"AnchoredRightW", QStringLiteral("W"), 2, {}, true},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvasHelp, InkEdge, ::testing::ValuesIn(kEdges),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScaleCanvasHelp, EveryLineOfARightAlignedBlockEndsAtTheEdge)
{
    const QStringList lines{"Dr. Jürgen Wolf", "Geschäftsführer",   "Hauptstraße 10",
                            "12345 Köln",      "Tel. 0221 / 47110", "jw@wolf.de"};
    const float top = 4, right = 80;
    PrinterPage page(85, 55);
    page.canvas.SetFont(Font(kArial, 14));
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    helper.DrawTextLines(page.canvas, lines, 5, top, right, 50, 2, 0, {}, 0);
    MaybeSave(page.image, QStringLiteral("right_aligned_block"));
    // Line height in millimetres, used to find the middle rows of each line.
    const float lh = helper.MeasureText(page.canvas, "x").Height;
    for (int i = 0; i < lines.size(); ++i) {
        // The middle rows of line i: they keep out the neighbours' accents and tails, so the
        // lines end in letters whose rightmost ink lies there.
        const int y0 = page.canvas.MMToDeviceY(top + (i + 0.3f) * lh);
        const int y1 = page.canvas.MMToDeviceY(top + (i + 0.7f) * lh);
        const QImage band = page.image.copy(0, y0, page.image.width(), y1 - y0);
        const QRect ink = InkBounds(band);
        ASSERT_FALSE(ink.isEmpty()) << i;
        // The right edge at 80 mm is about 1890 pixels at 600 dpi; the ink of each line must end
        // within a pixel of it.
        EXPECT_NEAR(ink.right() + 1, page.canvas.MMToDeviceX(right), 1) << lines[i].toStdString();
    }
}

// TextOutAligned moves the whole string by its ink width and its line height.
struct AnchorRow
{
    const char *name;
    std::uint8_t halign, valign;
    // A shift of 1 width moves the ink left by its whole ink width, and 1 height moves it up by
    // one line height.
    float dxInWidths, dyInHeights; // shift from the top-left anchored string
};

void PrintTo(const AnchorRow &row, std::ostream *os)
{
    *os << row.name;
}

class Anchor : public ::testing::TestWithParam<AnchorRow>
{
};

TEST_P(Anchor, ShiftsTheStringByItsSize)
{
    const AnchorRow &row = GetParam();
    const QString text = QStringLiteral("Vorderseite");
    QRect ink[2];
    float width = 0, height = 0;
    for (int i = 0; i < 2; ++i) {
        PrinterPage page(80, 40, 300);
        page.canvas.SetFont(Font(kArial, 16));
        TScaleCanvasHelper &helper = ScaleCanvasHelper();
        width = TScaleCanvasHelper::SumOf(helper.CharWidths(page.canvas, text));
        height = helper.MeasureText(page.canvas, text).Height;
        // Pass 0 anchors top-left as the reference; pass 1 uses the row's alignment at the same
        // point, 40 by 20 mm.
        helper.TextOutAligned(page.canvas, text, 40, 20, i ? row.halign : 0, i ? row.valign : 0);
        ink[i] = InkBounds(page.image);
    }
    // 300 dpi is 11.81 pixels per millimetre. The unknown code 5 acts as 0 and moves nothing.
    const double px = 300 / 25.4;
    EXPECT_NEAR(ink[1].left() - ink[0].left(), -row.dxInWidths * width * px, 1);
    EXPECT_NEAR(ink[1].top() - ink[0].top(), -row.dyInHeights * height * px, 1);
}

const AnchorRow kAnchors[] = {
    {"Centred", 1, 0, 0.5f, 0}, {"Right", 2, 0, 1, 0},   {"Middle", 0, 1, 0, 0.5f},
    {"Bottom", 0, 2, 0, 1},     {"Unknown", 5, 5, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvasHelp, Anchor, ::testing::ValuesIn(kAnchors),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScaleCanvasHelp, CentredLineSitsInTheMiddle)
{
    PrinterPage page(50, 25, 300);
    page.canvas.SetFont(Font(kArial, 30));
    ScaleCanvasHelper().DrawTextLines(page.canvas, {"HOH"}, 5, 5, 45, 20, 1, 0, {}, 0);
    const QRect ink = InkBounds(page.image);
    // The ink's centre in pixel edges, (left + right + 1) / 2, must fall within 2 pixels of the
    // box centre: 25 mm ≈ 295.3 pixels at 300 dpi.
    EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, page.canvas.MMToDeviceX(25), 2);
}

// ---------------------------------------------------------------------------------------------
// Vertical layout

struct BlockRow
{
    const char *name;
    int lines;
    float boxInLines; // box height in line heights
    std::uint8_t valign;
    // Number of lines expected on the page, counted as ink bands.
    int drawn;
    float shiftInLines; // first line's offset from the box top
};

void PrintTo(const BlockRow &row, std::ostream *os)
{
    *os << row.name;
}

class Block : public ::testing::TestWithParam<BlockRow>
{
};

TEST_P(Block, StartsWhereTheAlignmentSaysAndCutsBelowTheBox)
{
    const BlockRow &row = GetParam();
    PrinterPage page(60, 90, 300);
    page.canvas.SetFont(Font(kArial, 20));
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    const float lh = helper.MeasureText(page.canvas, "H").Height;
    const float top = 10;
    const QStringList lines(row.lines, QStringLiteral("H"));
    // The box bottom lies boxInLines line heights below its 10 mm top.
    helper.DrawTextLines(page.canvas, lines, 5, top, 55, top + row.boxInLines * lh, 0, row.valign,
                         {}, 0);
    const auto bands = InkBands(page.image);
    ASSERT_EQ(bands.size(), row.drawn);
    // The top of a capital H of Liberation Sans (the stand-in for Arial) lies
    // (ascent - its height) = (1854 - 1409)/2048 em below the line's top.
    const double em = -page.canvas.DeviceFont().Height;
    // em is the device font height in pixels. The expected first ink row is the shifted line top,
    // plus the rounded ascent, less the capital's height.
    const double lineTop = page.canvas.MMToDeviceY(top + row.shiftInLines * lh);
    EXPECT_NEAR(bands.first().first, lineTop + std::round(em * 1854 / 2048) - em * 1409 / 2048,
                1.5);
    // Successive lines must start one line height apart, within a pixel.
    const double step = page.canvas.MMToDeviceSize(lh);
    for (qsizetype i = 1; i < bands.size(); ++i)
        EXPECT_NEAR(bands[i].first - bands[i - 1].first, step, 1);
}

// Two lines in a four-line box start 0, 1 or 2 lines down for top, centre or bottom: (4 − 2) / 2 =
// 1 and 4 − 2 = 2. Five lines in 2.5 are taller than the box, so they start at the top whatever
// the alignment. Only lines whose tops lie above the box bottom appear: tops 0, 1 and 2 are below
// 2.5, which gives 3. In a 2.001 box, the third line's top at 2 is inside, so it is drawn whole
// though it reaches past the bottom.
const BlockRow kBlocks[] = {
    {"TopStartsAtTheBoxTop", 2, 4, 0, 2, 0},
    {"Centred", 2, 4, 1, 2, 1},
    {"Bottom", 2, 4, 2, 2, 2},
    {"UnknownAlignmentIsTop", 2, 4, 7, 2, 0},
    {"TallBottomBlockStartsAtTopAndIsCut", 5, 2.5f, 2, 3, 0},
    {"TallCentredBlockStartsAtTop", 5, 2.5f, 1, 3, 0},
    {"LineStartingJustAboveTheBottomIsDrawnWhole", 4, 2.001f, 0, 3, 0},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvasHelp, Block, ::testing::ValuesIn(kBlocks),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScaleCanvasHelp, BlankLineDrawsNothingButTakesItsHeight)
{
    QImage images[2];
    // A line of blanks and a tab must draw like an empty line: no ink, but the next line still
    // moves down one line height, so both images must be identical.
    const QStringList blocks[2] = {{"H", " \t ", "H"}, {"H", "", "H"}};
    for (int i = 0; i < 2; ++i) {
        PrinterPage page(40, 40, 300);
        page.canvas.SetFont(Font(kArial, 20));
        ScaleCanvasHelper().DrawTextLines(page.canvas, blocks[i], 5, 5, 35, 35, 0, 0, {}, 0);
        images[i] = page.image;
        const auto bands = InkBands(page.image);
        ASSERT_EQ(bands.size(), 2);
        const float lh = ScaleCanvasHelper().MeasureText(page.canvas, "H").Height;
        EXPECT_NEAR(bands[1].first - bands[0].first, page.canvas.MMToDeviceSize(2 * lh), 1);
    }
    EXPECT_EQ(images[0], images[1]);
}

// ---------------------------------------------------------------------------------------------
// Rotation

struct RotationRow
{
    const char *name;
    float angle;
};

void PrintTo(const RotationRow &row, std::ostream *os)
{
    *os << row.name;
}

class RotatedBlock : public ::testing::TestWithParam<RotationRow>
{
};

TEST_P(RotatedBlock, TurnsTheWholeBlockAboutTheCentre)
{
    const QStringList lines{"Hamburg", "Bremen 1"};
    // The block box 22..70 by 28..50 mm is turned about the point 40, 40 mm.
    const TFloatPoint centre{40, 40};
    QRect ink[2];
    for (int i = 0; i < 2; ++i) {
        PrinterPage page(80, 80, 300);
        page.canvas.SetFont(Font(kArial, 18));
        const float angle = i == 0 ? 0.0f : GetParam().angle;
        ScaleCanvasHelper().DrawTextLines(page.canvas, lines, 22, 28, 70, 50, 0, 0, centre, angle);
        // After drawing, the canvas must be back at escapement 0 with no brush.
        EXPECT_EQ(page.canvas.DeviceFont().Escapement, 0);
        EXPECT_EQ(page.canvas.Brush().style(), Qt::NoBrush);
        if (i == 1)
            MaybeSave(page.image, QStringLiteral("rotated_%1").arg(GetParam().name));
        ink[i] = InkBounds(page.image);
        ASSERT_FALSE(ink[i].isEmpty());
    }
    // Turn the upright ink box (pixel edges) about the centre and compare.
    const double cx = 40 * 300 / 25.4, cy = 40 * 300 / 25.4;
    const double x0 = ink[0].left(), x1 = ink[0].right() + 1;
    const double y0 = ink[0].top(), y1 = ink[0].bottom() + 1;
    QRectF expected;
    if (GetParam().angle > 0)
        expected = QRectF(QPointF(cx - (y1 - cy), cy + (x0 - cx)),
                          QPointF(cx - (y0 - cy), cy + (x1 - cx)));
    else
        expected = QRectF(QPointF(cx + (y0 - cy), cy - (x1 - cx)),
                          QPointF(cx + (y1 - cy), cy - (x0 - cx)));
    EXPECT_NEAR(ink[1].left(), expected.left(), 2);
    EXPECT_NEAR(ink[1].right() + 1, expected.right(), 2);
    EXPECT_NEAR(ink[1].top(), expected.top(), 2);
    EXPECT_NEAR(ink[1].bottom() + 1, expected.bottom(), 2);
}

const RotationRow kRotations[] = {{"Clockwise", 90}, {"CounterClockwise", -90}};

INSTANTIATE_TEST_SUITE_P(ScaleCanvasHelp, RotatedBlock, ::testing::ValuesIn(kRotations),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Small text

struct SmallTextRow
{
    const char *name;
    float zoom;
    bool anyInk;
    // True when every non-white pixel is silver (192, 192, 192).
    bool onlySilver;
};

void PrintTo(const SmallTextRow &row, std::ostream *os)
{
    *os << row.name;
}

class SmallText : public ::testing::TestWithParam<SmallTextRow>
{
};

TEST_P(SmallText, BecomesGreyBarsThenNothing)
{
    const SmallTextRow &row = GetParam();
    QImage image = WhiteImage(400, 300);
    {
        TScaleCanvas canvas(&image);
        canvas.Reset(stScreen);
        // At zoom 0.2 the 7 pt font's device height truncates to −1, and at 0.1 to 0, as in the
        // canvas tests. The rows expect real text at zoom 1, silver bars at 0.2 and nothing at
        // 0.1.
        canvas.SetZoomFactor(row.zoom);
        canvas.SetFont(Font(kArial, 7));
        ScaleCanvasHelper().DrawTextLines(canvas, {"Max Mustermann", "Hauptstr. 1"}, 10, 10, 80, 40,
                                          0, 0, {}, 0);
        // Drawing must leave the canvas without a brush.
        EXPECT_EQ(canvas.Brush().style(), Qt::NoBrush);
    }
    const int nonWhite = CountNonWhite(image);
    const int silver = CountColour(image, qRgb(192, 192, 192));
    EXPECT_EQ(nonWhite > 0, row.anyInk);
    EXPECT_EQ(nonWhite > 0 && silver == nonWhite, row.onlySilver);
    if (row.onlySilver) {
        // Two bars, each one device pixel (about 1.3 mm) high.
        const auto bands = InkBands(image, 255);
        ASSERT_EQ(bands.size(), 2);
        EXPECT_EQ(bands[0].second - bands[0].first, 0);
    }
}

const SmallTextRow kSmallTexts[] = {
    {"TrueSizeIsText", 1.0f, true, false},
    {"FifthIsGreyBars", 0.2f, true, true},
    {"TenthIsNothing", 0.1f, false, false},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvasHelp, SmallText, ::testing::ValuesIn(kSmallTexts),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Shrinking to a width

struct FitRow
{
    const char *name;
    int points;
    float width;
    int expected; // 0: the first size that fits, found by measuring
};

void PrintTo(const FitRow &row, std::ostream *os)
{
    *os << row.name;
}

class FitFont : public ::testing::TestWithParam<FitRow>
{
};

TEST_P(FitFont, StopsAtTheFirstSizeThatFits)
{
    const FitRow &row = GetParam();
    const QStringList lines{"Dr. Maximilian Mustermann", "Hauptstr. 1"};
    QImage screenImage = WhiteImage(10, 10);
    TScaleCanvas screen(&screenImage);
    screen.Reset(stScreen);
    screen.SetZoomFactor(0.4f);
    PrinterPage printer(1, 1);
    TScaleCanvasHelper &helper = ScaleCanvasHelper();
    int sizes[2] = {};
    TScaleCanvas *canvases[2] = {&screen, &printer.canvas};
    for (int i = 0; i < 2; ++i) {
        TScaleCanvas &canvas = *canvases[i];
        canvas.SetFont(Font(kArial, row.points));
        // The font must end at the largest size up to the starting one whose widest line fits, or
        // at 1 pt when none fits, with the smaller font already applied to the device.
        helper.FitFontToWidth(canvas, lines, row.width);
        sizes[i] = canvas.LogicalFont().Size();
        // The smaller font has reached the device.
        EXPECT_EQ(canvas.DeviceFont().Height,
                  int(std::trunc(canvas.LogicalFont().Height() * canvas.ZoomFactor() *
                                 canvas.DeviceResolution() / 96.0)));
    }
    // A zoomed screen and a 600-dpi printer must settle on the same size, because widths are
    // measured in millimetres.
    EXPECT_EQ(sizes[0], sizes[1]) << "the result depends on the device";
    if (row.expected) {
        EXPECT_EQ(sizes[0], row.expected);
        return;
    }
    // The size found fits, and one point more would not.
    screen.GetFont().SetSize(sizes[0]);
    // Sizing through GetFont reaches the device, so LinesWidth measures at the size just set.
    EXPECT_LE(helper.LinesWidth(screen, lines), row.width);
    screen.GetFont().SetSize(sizes[0] + 1);
    EXPECT_GT(helper.LinesWidth(screen, lines), row.width);
    EXPECT_LT(sizes[0], row.points);
}

// A 200 mm width fits 14 pt as is; 0.5 mm never fits, so the size stops at 1, and a 1 pt font
// stays there.
const FitRow kFits[] = {
    {"AlreadyFits", 14, 200, 14},   {"ShrinksPointByPoint", 14, 30, 0},
    {"ShrinksOnePoint", 14, 58, 0}, {"NeverFitsStopsAtOnePoint", 14, 0.5f, 1},
    {"OnePointStays", 1, 0.5f, 1},
};

INSTANTIATE_TEST_SUITE_P(ScaleCanvasHelp, FitFont, ::testing::ValuesIn(kFits),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// One draw per line

class CountingEngine : public QPaintEngine
{
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // Each text run that QPainter passes to the engine is counted; every other drawing call is
    // dropped.
    void drawTextItem(const QPointF &, const QTextItem &) override { ++textItems; }
    Type type() const override { return QPaintEngine::User; }
    int textItems = 0;
};

class CountingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    // Reports a 2000 × 2000 pixel, 300-dpi, 32-bit device; other metrics come from the base class.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }
    // mutable because paintEngine() is const yet must return a non-const engine.
    mutable CountingEngine engine;
};

TEST(ScaleCanvasHelp, DrawsEachLineWithOneCall)
{
    CountingDevice device;
    {
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&device));
        canvas.Reset(stScreen);
        canvas.SetFont(Font(kArial, 10));
        ScaleCanvasHelper().DrawTextLines(canvas, {"Max Mustermann", "", "Hauptstr. 1", "Köln"}, 5,
                                          5, 80, 50, 0, 0, {}, 0);
    }
    // Four lines, one of them empty: each non-empty line is one text item and the empty line adds
    // none, so the count is 3.
    EXPECT_EQ(device.engine.textItems, 3);
}

TEST(ScaleCanvasHelp, PrintedTextStaysTextWithItsFont)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in this block, so the canvas and writer are gone before the buffer is
        // searched.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(600);
        TScaleCanvas canvas(static_cast<QPaintDevice *>(&pdf));
        canvas.Reset(stPrinter);
        // 9 pt bold Arial, right aligned in a box 20..100 by 20..40 mm.
        canvas.SetFont(Font(kArial, 9, TFontStyles{true, false, false}));
        ScaleCanvasHelper().DrawTextLines(canvas, {"Max Mustermann"}, 20, 20, 100, 40, 2, 0, {}, 0);
    }
    // Glyphs went out as text in the embedded font, not as outlines or pixels.
    EXPECT_TRUE(buffer.data().contains("/FontFile2"));
    EXPECT_TRUE(buffer.data().contains("LiberationSans-Bold"));
}

} // namespace
