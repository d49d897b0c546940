// The preview, the layout thumbnails and the brand mark on screens with a device pixel ratio:
// drawn at the screen's device pixels (not at 1x and enlarged), true to scale in millimetres,
// and following the window from one screen to another. The offscreen platform of this suite
// has five screens side by side (screens.json), with ratios 1, 1.25, 1.5, 1.75 and 2.

#include "WizardTestSupport.h"

#include "images/uDIB.h"
#include "model/uDocument.h"
#include "windows/FHelpWindow.h"
#include "windows/uMMWindow.h"
#include "wizard/uDrawGrid.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace {

QScreen *ScreenWithRatio(qreal ratio)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (std::abs(screen->devicePixelRatio() - ratio) < 1e-9)
            return screen;
    return nullptr;
}

// Puts a top-level window on a screen and waits until the move has reached its widgets.
void PutOn(QWidget *window, QScreen *screen)
{
    window->setScreen(screen);
    window->move(screen->geometry().topLeft() + QPoint(40, 40));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    ASSERT_EQ(window->screen(), screen);
}

// How often 2x2 blocks of pixels that hold ink are all of one colour, for blocks on the even
// grid and for blocks shifted by one pixel. A picture drawn at half the resolution and
// enlarged has every block on the even grid uniform, while the shifted blocks straddle two
// source pixels; a picture drawn at the full resolution has no such preference.
struct TBlockUniformity
{
    double Aligned = 0;
    double Shifted = 0;
    int Blocks = 0;
};

TBlockUniformity BlockUniformity(const QImage &image, const QRect &area, QRgb background)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    TBlockUniformity result;
    for (int offset = 0; offset < 2; ++offset) {
        int inked = 0;
        int uniform = 0;
        for (int y = area.top() + offset; y + 1 <= area.bottom(); y += 2) {
            for (int x = area.left() + offset; x + 1 <= area.right(); x += 2) {
                const QRgb a = img.pixel(x, y) | 0xFF000000u;
                const QRgb b = img.pixel(x + 1, y) | 0xFF000000u;
                const QRgb c = img.pixel(x, y + 1) | 0xFF000000u;
                const QRgb d = img.pixel(x + 1, y + 1) | 0xFF000000u;
                const QRgb bg = background | 0xFF000000u;
                if (a == bg && b == bg && c == bg && d == bg)
                    continue;
                ++inked;
                uniform += a == b && a == c && a == d;
            }
        }
        (offset == 0 ? result.Aligned : result.Shifted) = inked ? double(uniform) / inked : 1.0;
        if (offset == 0)
            result.Blocks = inked;
    }
    return result;
}

// Sharp: enough ink to judge, and blocks on the even grid not much more often uniform than
// shifted ones.
void ExpectNotPixelDoubled(const QImage &image, const QRect &area, QRgb background,
                           const char *what)
{
    const TBlockUniformity u = BlockUniformity(image, area, background);
    EXPECT_GT(u.Blocks, 50) << what << ": too little ink to judge";
    EXPECT_LT(u.Aligned, u.Shifted + 0.15)
        << what << ": " << u.Aligned << " of the aligned 2x2 ink blocks are uniform, " << u.Shifted
        << " of the shifted ones";
    EXPECT_LT(u.Aligned, 0.85) << what;
}

// The measure itself tells a picture enlarged from half the pixels from one drawn in full.
TEST(BlockUniformity, FlagsAPictureEnlargedFromHalfItsPixels)
{
    QImage small(120, 60, QImage::Format_RGB32);
    small.fill(Qt::white);
    {
        QPainter p(&small);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 11));
        p.drawText(QRect(0, 0, 120, 60), Qt::AlignCenter, QStringLiteral("Jana Nováková"));
    }
    const QImage doubled = small.scaled(small.size() * 2, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation);
    const TBlockUniformity u = BlockUniformity(doubled, doubled.rect(), qRgb(255, 255, 255));
    EXPECT_DOUBLE_EQ(u.Aligned, 1.0);
    EXPECT_LT(u.Shifted, 0.7);
}

struct RatioRow
{
    const char *name;
    qreal ratio;
};

void PrintTo(const RatioRow &row, std::ostream *os)
{
    *os << row.name;
}

const RatioRow AllRatios[] = {{"ratio100", 1.0},  {"ratio125", 1.25}, {"ratio150", 1.5},
                              {"ratio175", 1.75}, {"ratio200", 2.0}};

// A preview control in a window of its own, white, drawing what the test gives it.
class PreviewOnScreen : public ::testing::TestWithParam<RatioRow>
{
protected:
    void SetUp() override
    {
        Screen = ScreenWithRatio(GetParam().ratio);
        ASSERT_NE(Screen, nullptr) << "the suite's screens are missing: " << GetParam().name;
        Win = std::make_unique<TMMWindow>();
        Win->setFrameShape(QFrame::NoFrame);
        Win->SetColor(Qt::white);
        Win->resize(400, 300);
        ASSERT_NO_FATAL_FAILURE(PutOn(Win.get(), Screen));
    }

    QScreen *Screen = nullptr;
    std::unique_ptr<TMMWindow> Win;
};

// The buffer has the device pixels of the screen the control is on and carries its ratio; the
// canvas counts those device pixels; the fitted card keeps 15 logical pixels to spare.
TEST_P(PreviewOnScreen, BufferAndCanvasTakeTheScreensDevicePixels)
{
    const qreal ratio = GetParam().ratio;
    EXPECT_DOUBLE_EQ(Win->Ratio(), ratio);
    const QImage &buffer = Win->BackBuffer();
    EXPECT_DOUBLE_EQ(buffer.devicePixelRatio(), ratio);
    const QSize screenDevice(int(std::ceil(Screen->geometry().width() * ratio - 1e-6)),
                             int(std::ceil(Screen->geometry().height() * ratio - 1e-6)));
    EXPECT_EQ(buffer.size(), screenDevice) << "sized to its own screen, not the whole desktop";

    const TScaleCanvas &canvas = Win->ScaleCanvas();
    const double logicalDpi = Screen->logicalDotsPerInchY();
    EXPECT_NEAR(canvas.PixelsPerMMY(), logicalDpi * ratio / 25.4, 1e-3);
    EXPECT_NEAR(canvas.DeviceResolution(), logicalDpi * ratio, 0.5);
    EXPECT_EQ(Win->ClientWidth(), int(std::ceil(400 * ratio - 1e-6)));

    Win->FitTemplate();
    const int margin = int(std::lround(15 * ratio));
    EXPECT_NEAR(canvas.MMToDeviceSize(Win->TemplateWidth()), Win->ClientWidth() - 2 * margin, 1);
    EXPECT_NEAR(canvas.MMToDeviceX(0), margin, 1);
}

// At zoom 1.0 a line of 10 mm on the card is 10 mm on the monitor, measured in the grabbed
// device pixels against the screen's physical size.
TEST_P(PreviewOnScreen, TenMillimetresAtZoomOneAreTenMillimetresOnTheScreen)
{
    Win->SetPhysicalScale(true);
    Win->ZoomTo(1.0f, 5.0f, 5.0f);
    Win->OnPaint = [](TMMWindow &sender) {
        TScaleCanvas &c = sender.ScaleCanvas();
        c.SetPenColor(Qt::black);
        c.SetPenWidthDevice(0);
        c.Line(0, 5, 10, 5);
    };
    const QImage shot = Win->viewport()->grab().toImage();
    ASSERT_DOUBLE_EQ(shot.devicePixelRatio(), GetParam().ratio);
    const int row = Win->ScaleCanvas().MMToDeviceY(5);
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x) {
        if (qGray(shot.pixel(x, row)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    ASSERT_GE(first, 0) << "no line on row " << row;
    const double devicePerMM =
        Screen->geometry().width() * GetParam().ratio / Screen->physicalSize().width();
    EXPECT_NEAR((last - first) / devicePerMM, 10.0, 1.5 / devicePerMM)
        << last - first << " device pixels at " << devicePerMM << " per mm";
}

INSTANTIATE_TEST_SUITE_P(Ratios, PreviewOnScreen, ::testing::ValuesIn(AllRatios),
                         [](const auto &info) { return std::string(info.param.name); });

// Moved to a screen with another ratio and size, the control rebuilds its buffer for that
// screen, keeps the user's zoom, and keeps a millimetre's size on the new screen.
TEST(PreviewBetweenScreens, FollowsTheWindowToAnotherRatio)
{
    QScreen *one = ScreenWithRatio(1.0);
    QScreen *two = ScreenWithRatio(2.0);
    ASSERT_TRUE(one && two);
    TMMWindow win;
    win.resize(400, 300);
    ASSERT_NO_FATAL_FAILURE(PutOn(&win, one));
    win.ZoomTo(1.3f, 40, 25);
    const int cardAtOne = win.ScaleCanvas().MMToDeviceSize(85);
    ASSERT_NO_FATAL_FAILURE(PutOn(&win, two));
    EXPECT_DOUBLE_EQ(win.Ratio(), 2.0);
    EXPECT_EQ(win.BackBuffer().size(), two->geometry().size() * 2);
    EXPECT_FLOAT_EQ(win.GetZoom(), 1.3f);
    EXPECT_NEAR(win.ScaleCanvas().MMToDeviceSize(85), 2 * cardAtOne, 1);
    ASSERT_NO_FATAL_FAILURE(PutOn(&win, one));
    EXPECT_EQ(win.BackBuffer().size(), one->geometry().size());
    EXPECT_EQ(win.ScaleCanvas().MMToDeviceSize(85), cardAtOne);
}

// The wizard on the screen with ratio 2: the card in the preview, its thumbnails and the brand
// mark are drawn at the device pixels.
class WizardAtRatioTwo : public MasterFixture
{
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        QScreen *two = ScreenWithRatio(2.0);
        ASSERT_NE(two, nullptr);
        ASSERT_NO_FATAL_FAILURE(PutOn(FMaster.get(), two));
    }
};

TEST_F(WizardAtRatioTwo, PreviewInkIsNotPixelDoubled)
{
    TMMWindow &preview = *Preview();
    ASSERT_DOUBLE_EQ(preview.Ratio(), 2.0);
    const QImage shot = preview.viewport()->grab().toImage();
    const TScaleCanvas &c = preview.ScaleCanvas();
    const QRect card(QPoint(c.MMToDeviceX(0), c.MMToDeviceY(0)),
                     QPoint(c.MMToDeviceX(85) - 1, c.MMToDeviceY(55) - 1));
    ExpectNotPixelDoubled(shot, card.intersected(shot.rect()), qRgb(255, 255, 255), "card");

    // The brand mark in the corner, drawn one to one at its own device pixels.
    const QImage mark = TMaster::BrandMark(2.0);
    EXPECT_EQ(mark.size(), QSize(118, 78));
    EXPECT_DOUBLE_EQ(mark.devicePixelRatio(), 2.0);
    const QRect markArea(preview.ClientWidth() - 118 - 10, 10, 118, 78);
    const QImage shown = shot.copy(markArea).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage expected(mark.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(shot.pixel(markArea.left() - 1, markArea.top()));
    {
        QPainter p(&expected);
        p.drawImage(QRect(QPoint(0, 0), mark.size()), mark);
    }
    EXPECT_EQ(shown, expected) << "the mark is not where it belongs or not one to one";
    // Its edges and letters are drawn at the device pixels: the 1x mark enlarged would differ
    // from it all along them. (Its outline lies on whole logical pixels by design, so the block
    // measure above does not apply to it.)
    const QImage enlarged =
        TMaster::BrandMark(1.0).scaled(mark.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    int differing = 0;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x)
            differing += mark.pixel(x, y) != enlarged.pixel(x, y);
    EXPECT_GT(differing, mark.width() * mark.height() / 20);
}

TEST_F(WizardAtRatioTwo, ThumbnailsAreDrawnAtDevicePixels)
{
    ShowPage(TMaster::PageLayout);
    TDrawGrid &grid = *Grid();
    ASSERT_DOUBLE_EQ(grid.devicePixelRatioF(), 2.0);
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect cell = TMMWindow::DeviceRect(grid.CellRect(1, 0), 2.0);
    ExpectNotPixelDoubled(shot, cell.intersected(shot.rect()),
                          FMaster->palette().color(QPalette::Base).rgb(), "thumbnail");
}

// The wizard came up on the screen with ratio 1 and was moved: the adverts and the assistant's
// picture are now the ones drawn at twice the pixels, shown at their plain size; back on the
// first screen, the plain ones return.
TEST_F(WizardAtRatioTwo, PicturesFollowTheWindowToTheRatio)
{
    THelpWindow &assistant = FMaster->HelpWindow();
    const auto shownRatio = [](const QLabel *label) { return label->pixmap().devicePixelRatio(); };
    ASSERT_FALSE(Find<QLabel>("imgWerbungKartentyp")->pixmap().isNull());
    EXPECT_DOUBLE_EQ(shownRatio(Find<QLabel>("imgWerbungKartentyp")), 2.0);
    EXPECT_EQ(Find<QLabel>("imgWerbungKartentyp")->pixmap().deviceIndependentSize().toSize(),
              QSize(333, 198));

    ASSERT_NO_FATAL_FAILURE(PutOn(&assistant, ScreenWithRatio(1.0)));
    assistant.ShowPage(2);
    EXPECT_DOUBLE_EQ(shownRatio(assistant.Image1), 1.0);
    ASSERT_NO_FATAL_FAILURE(PutOn(&assistant, ScreenWithRatio(2.0)));
    EXPECT_DOUBLE_EQ(shownRatio(assistant.Image1), 2.0);
    EXPECT_EQ(assistant.Image1->size(), QSize(300, 200));
    EXPECT_EQ(assistant.CurrentPage(), 2);

    ASSERT_NO_FATAL_FAILURE(PutOn(FMaster.get(), ScreenWithRatio(1.0)));
    EXPECT_DOUBLE_EQ(shownRatio(Find<QLabel>("imgWerbungKartentyp")), 1.0);
}

// A logo with detail finer than the thumbnail shows it from its own pixels at the device
// size in every layout that carries it.
TEST_F(WizardAtRatioTwo, LogoThumbnailsComeFromTheLogosOwnPixels)
{
    QTemporaryDir dir;
    QImage logo(240, 160, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, ((x / 3 + y / 5) % 2) ? qRgb(20, 60, 160) : qRgb(250, 200, 40));
    const QString path = dir.filePath(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(logo.save(path));
    FMaster->Doc().Logo().LoadFromFile(path);
    ASSERT_FALSE(FMaster->Doc().Logo().Empty());
    const QRgb window = FMaster->palette().color(QPalette::Base).rgb();
    int withLogo = 0;
    for (int index = 0; index < FMaster->Doc().Kartenlayouts().Count(); ++index) {
        const QImage cell =
            Page<TLayoutPage>().RenderLayoutCell(index % 2, index / 2, QSize(300, 300), false, false, 2.0);
        EXPECT_DOUBLE_EQ(cell.devicePixelRatio(), 2.0);
        // The logo's colours, as drawn: only cells whose layout carries the logo count.
        int logoPixels = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QColor c = cell.pixelColor(x, y);
                logoPixels += c.blue() > 120 && c.red() < 80;
            }
        if (logoPixels < 200)
            continue;
        ++withLogo;
        SCOPED_TRACE(index);
        ExpectNotPixelDoubled(cell, cell.rect(), window, "logo thumbnail");
    }
    EXPECT_GT(withLogo, 0) << "no layout shows the logo";
}

} // namespace
