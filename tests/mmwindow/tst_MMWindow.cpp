// The millimetre preview control: fitting, centring, scroll ranges and steps, zoom by the
// wheel, and painting through the owner's handler.

#include "windows/uMMWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// A shown control whose client area (the viewport) is width x height while no bar shows.
class MMWindowTest : public ::testing::Test
{
protected:
    // The expected pixel figures all follow from 96 dpi, where 85 mm is 85 * 96 / 25.4 ≈ 321.26 px
    // at zoom 1, so any other logical dpi skips the test instead of failing it.
    void SetUp() override
    {
        if (std::abs(ScreenLogicalDpiX() - 96.0) > 0.01 ||
            std::abs(ScreenLogicalDpiY() - 96.0) > 0.01)
            GTEST_SKIP() << "the figures below assume a 96-dpi screen";
        Win = std::make_unique<TMMWindow>();
        // Without a frame the viewport takes the whole 400 x 300 control, which the first test
        // asserts before it relies on that size.
        Win->setFrameShape(QFrame::NoFrame);
        Win->resize(400, 300);
        Win->show();
        // Lets the show and resize events be handled, so the control has its final size and layout
        // before a test measures anything.
        QApplication::processEvents();
    }

    void Wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        // A purely vertical wheel step at the viewport centre, with an empty pixel delta, so only
        // the angle delta counts; in Qt a negative y delta means the wheel turned towards the
        // user.
        QWheelEvent event(QPointF(200, 150), QPointF(200, 150), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        // Sent to the viewport, where a scroll area takes its mouse input; sendEvent is
        // synchronous, so zoom and scroll can be checked right after the call.
        QApplication::sendEvent(Win->viewport(), &event);
    }

    // Where millimetre (0, 0) of the template lands on the control.
    QPoint TemplateOrigin() const
    {
        const TScaleCanvas &c = Win->ScaleCanvas();
        // Device coordinates of the template's top-left corner after the current zoom and scroll.
        return QPoint(c.MMToDeviceX(0), c.MMToDeviceY(0));
    }

    // Owned by the fixture and destroyed after each test, so no zoom, world or handler carries
    // over.
    std::unique_ptr<TMMWindow> Win;
};

} // namespace

TEST_F(MMWindowTest, FitTemplateLeavesFifteenPixelsAndCentresTheCard)
{
    ASSERT_EQ(Win->viewport()->size(), QSize(400, 300));
    Win->FitTemplate();
    // The fit leaves 15 px on each side: (400 - 2 * 15) / 321.26 ≈ 1.1517.
    EXPECT_NEAR(Win->GetZoom(), 370.0 / 321.26, 1e-3);
    EXPECT_EQ(Win->FitMode(), TMMWindow::fmFitTemplate);
    const TScaleCanvas &c = Win->ScaleCanvas();
    EXPECT_EQ(c.MMToDeviceSize(85), 370);
    // 55 mm is 207.87 px at zoom 1; times 1.1517 gives 239.4, which rounds down to 239.
    EXPECT_EQ(c.MMToDeviceSize(55), 239);
    // Horizontally 15 px from the fit margin; vertically (300 - 239) / 2 = 30.5, which lands on
    // 30.
    EXPECT_EQ(TemplateOrigin(), QPoint(15, 30));
    // The fitted card is smaller than the client, so both bars have no range.
    EXPECT_EQ(Win->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(Win->verticalScrollBar()->maximum(), 0);
}

struct WheelRow
{
    const char *name;
    int delta;
    float start;
    // The zoom expected after each successive wheel event, starting from start.
    std::vector<float> zooms;
};

// Lets gtest print a row by its name instead of dumping its bytes.
void PrintTo(const WheelRow &row, std::ostream *os)
{
    *os << row.name;
}

class MMWindowWheelTest : public MMWindowTest, public ::testing::WithParamInterface<WheelRow>
{
};

TEST_P(MMWindowWheelTest, CtrlWheelZoomsByOnePointTwoWithinTheLimits)
{
    const WheelRow &row = GetParam();
    Win->SetZoom(row.start);
    int scrolls = 0;
    // Counts the owner notifications that a zoom step must send.
    Win->OnScroll = [&scrolls](TMMWindow &) { ++scrolls; };
    for (float expected : row.zooms) {
        Wheel(row.delta, Qt::ControlModifier);
        // Relative tolerance, because each expected value is a float product of repeated factors
        // of 1.2.
        EXPECT_NEAR(Win->GetZoom(), expected, expected * 1e-4);
    }
    // Any zoom by the wheel leaves fit mode, even when the limit stops the change.
    EXPECT_EQ(Win->FitMode(), TMMWindow::fmFree);
    EXPECT_GT(scrolls, 0);
}

// Zooming in, 1.2^6 = 2.985984; the next step would be 3.58 and is held at 3. Starting at 0.13,
// one step out gives 0.1083 and the next, 0.0903, is held at 0.1. Two half notches of 60 add up to
// one step: the first leaves 1.0 and the second gives 1.2. The names become the test suffixes, so
// they must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Directions, MMWindowWheelTest,
    ::testing::Values(WheelRow{"towards_user_zooms_in",
                               -120,
                               1.0f,
                               {1.2f, 1.44f, 1.728f, 2.0736f, 2.48832f, 2.985984f, 3.0f, 3.0f}},
                      WheelRow{"away_zooms_out", 120, 1.0f, {1 / 1.2f, 1 / 1.44f, 1 / 1.728f}},
                      WheelRow{"stops_at_tenth", 120, 0.13f, {0.13f / 1.2f, 0.1f, 0.1f}},
                      WheelRow{"half_notches_add_up", -60, 1.0f, {1.0f, 1.2f, 1.2f, 1.44f}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MMWindowTest, ZoomIsClampedAndTheWorldThatFitsStaysCentred)
{
    // ZoomTo clamps its zoom to the range 0.1 to 3.
    Win->ZoomTo(0.01f, 0, 0);
    EXPECT_FLOAT_EQ(Win->GetZoom(), 0.1f);
    Win->ZoomTo(7.0f, 0, 0);
    EXPECT_FLOAT_EQ(Win->GetZoom(), 3.0f);
    // At 0.5 the 85 x 55 mm world is about 160 x 104 px, so the requested point (80, 50) cannot be
    // scrolled to and the world is centred instead.
    Win->ZoomTo(0.5f, 80, 50);
    // The world (85 x 55 mm) is smaller than the control: no bars, template in the middle.
    const TScaleCanvas &c = Win->ScaleCanvas();
    EXPECT_EQ(Win->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(Win->verticalScrollBar()->maximum(), 0);
    // A negative scroll position centres the world: for about 160 px in a 400-px client it is near
    // -120.
    EXPECT_EQ(c.ScrollX(), (c.MMToDeviceSize(85) - 400) / 2);
    EXPECT_EQ(c.ScrollY(), (c.MMToDeviceSize(55) - 300) / 2);
}

struct PageRow
{
    const char *name;
    // The expected horizontal scroll maximum, in pixels.
    int range;
    int pageStep;
};

void PrintTo(const PageRow &row, std::ostream *os)
{
    *os << row.name;
}

class MMWindowPageTest : public MMWindowTest, public ::testing::WithParamInterface<PageRow>
{
};

TEST_P(MMWindowPageTest, PageStepFollowsRangeAndClient)
{
    const PageRow &row = GetParam();
    Win->ZoomTo(1.0f, 0, 0);
    const TScaleCanvas &c = Win->ScaleCanvas();
    // A world whose width at zoom 1 is the client width plus the range.
    Win->SetWorldWidth(float(400 + row.range) / c.FactorY());
    QScrollBar *bar = Win->horizontalScrollBar();
    ASSERT_NEAR(bar->maximum(), row.range, 1);
    // With the client fixed at 400 px, a range of 1000 gives a page of 80 (a fifth of the client)
    // and a range of 200 gives 60.
    EXPECT_EQ(Win->PageStep(0), row.pageStep);
    EXPECT_EQ(bar->pageStep(), row.pageStep);
    // The line step is 20 px whatever the range.
    EXPECT_EQ(bar->singleStep(), 20);
    // The bar starts in the middle of the world; the template is centred in it.
    EXPECT_EQ(bar->value(), bar->maximum() / 2);
    // The canvas scroll position follows the bar's value.
    EXPECT_EQ(c.ScrollX(), bar->maximum() / 2);
    // The shift centres the 85-mm template in the wider world, so it is negative here.
    EXPECT_EQ(c.DeviceShiftX(), (c.MMToDeviceSize(85) - c.MMToDeviceSize(Win->WorldWidth())) / 2);
}

INSTANTIATE_TEST_SUITE_P(Ranges, MMWindowPageTest,
                         ::testing::Values(PageRow{"wide_world_client_fifth", 1000, 80},
                                           PageRow{"narrow_range_minimum", 200, 60}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MMWindowTest, ScrollToClampsMovesAndReportsAndIgnoresHiddenBars)
{
    Win->ZoomTo(1.0f, 0, 0);
    const TScaleCanvas &c = Win->ScaleCanvas();
    // A world of 1400 px in a 400-px client gives a horizontal maximum of about 1000.
    Win->SetWorldWidth(1400.0f / c.FactorY());
    int scrolls = 0;
    Win->OnScroll = [&scrolls](TMMWindow &) { ++scrolls; };
    const int max = Win->horizontalScrollBar()->maximum();
    // ScrollTo takes a bar index (0 horizontal, 1 vertical) and clamps its position to [0,
    // maximum].
    Win->ScrollTo(0, max + 500);
    EXPECT_EQ(c.ScrollX(), max);
    EXPECT_EQ(Win->horizontalScrollBar()->value(), max);
    Win->ScrollTo(0, -10);
    EXPECT_EQ(c.ScrollX(), 0);
    // Each of the two moves reported once.
    EXPECT_EQ(scrolls, 2);
    // The vertical bar is not shown: nothing moves, nothing is reported.
    const int y = c.ScrollY();
    // The world's height fits the client, so the vertical bar is hidden and the call changes
    // nothing.
    Win->ScrollTo(1, 40);
    EXPECT_EQ(c.ScrollY(), y);
    EXPECT_EQ(scrolls, 2);
    // A line step of the user's bar.
    Win->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A line step from 0 moves one single step of 20 px and is reported like a ScrollTo.
    EXPECT_EQ(c.ScrollX(), 20);
    EXPECT_EQ(scrolls, 3);
}

TEST_F(MMWindowTest, PlainWheelScrollsOneLineOnlyWhenTheBarShows)
{
    Win->ZoomTo(1.0f, 0, 0);
    const TScaleCanvas &c = Win->ScaleCanvas();
    const int centred = c.ScrollY();
    // With no vertical bar a plain wheel does not scroll, and without Ctrl it does not zoom.
    Wheel(-120, Qt::NoModifier);
    EXPECT_EQ(c.ScrollY(), centred);
    // A world 900 px tall needs the vertical bar; the start position is read after this call
    // because setting the world recentres it.
    Win->SetWorldHeight(900.0f / c.FactorY());
    const int start = c.ScrollY();
    Wheel(-120, Qt::NoModifier);
    // One notch towards the user scrolls one 20-px line down.
    EXPECT_EQ(c.ScrollY(), start + 20);
    Wheel(120, Qt::NoModifier);
    Wheel(120, Qt::NoModifier);
    // Two notches away move 40 px up, ending one line above the start.
    EXPECT_EQ(c.ScrollY(), start - 20);
    EXPECT_FLOAT_EQ(Win->GetZoom(), 1.0f);
}

TEST_F(MMWindowTest, SetZoomKeepsTheCentrePoint)
{
    Win->SetWorldWidth(300);
    Win->SetWorldHeight(200);
    Win->SetTemplateWidth(300);
    Win->SetTemplateHeight(200);
    // Puts millimetre (100, 80) at the middle of the viewport.
    Win->ZoomTo(1.0f, 100, 80);
    const TScaleCanvas &c = Win->ScaleCanvas();
    const float cx = c.DeviceToMMX(Win->viewport()->width() / 2);
    const float cy = c.DeviceToMMY(Win->viewport()->height() / 2);
    EXPECT_NEAR(cx, 100, 0.5);
    EXPECT_NEAR(cy, 80, 0.5);
    Win->SetZoom(2.0f);
    // The viewport size is read again because the bars shown at zoom 2 can narrow it; the same
    // millimetre stays under the centre within half a millimetre.
    EXPECT_NEAR(c.DeviceToMMX(Win->viewport()->width() / 2), cx, 0.5);
    EXPECT_NEAR(c.DeviceToMMY(Win->viewport()->height() / 2), cy, 0.5);
}

TEST_F(MMWindowTest, ResizingRefitsOrKeepsTheScrollPositions)
{
    // Fit mode survives a resize: the control refits to the new client, here (600 - 30) / 321.26 ≈
    // 1.774.
    Win->FitTemplate();
    Win->resize(600, 400);
    QApplication::processEvents();
    EXPECT_EQ(Win->FitMode(), TMMWindow::fmFitTemplate);
    EXPECT_NEAR(Win->GetZoom(), (600.0 - 30) / (85 * 96 / 25.4), 1e-3);

    Win->SetWorldWidth(400);
    Win->SetWorldHeight(300);
    Win->ZoomTo(1.0f, 0, 0);
    // An explicit zoom leaves fit mode, so a later resize must not refit.
    ASSERT_EQ(Win->FitMode(), TMMWindow::fmFree);
    Win->ScrollTo(0, 100);
    Win->ScrollTo(1, 50);
    const TScaleCanvas &c = Win->ScaleCanvas();
    // In free mode a resize keeps the zoom and both scroll positions as they were.
    Win->resize(700, 450);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(Win->GetZoom(), 1.0f);
    EXPECT_EQ(c.ScrollX(), 100);
    EXPECT_EQ(c.ScrollY(), 50);
}

TEST_F(MMWindowTest, PaintsTheOwnersDrawingOnItsBackground)
{
    Win->SetColor(QColor(187, 227, 194));
    Win->FitTemplate();
    int paints = 0;
    // Draws a white card with a black border over the whole template, in millimetres through the
    // canvas the control hands to its owner.
    Win->OnPaint = [&paints](TMMWindow &sender) {
        ++paints;
        TScaleCanvas &c = sender.ScaleCanvas();
        c.SetBrushStyle(Qt::SolidPattern);
        c.SetBrushColor(Qt::white);
        c.SetPenColor(Qt::black);
        c.Rectangle(0, 0, sender.TemplateWidth(), sender.TemplateHeight());
    };
    // Grabbing renders the viewport, which calls the paint handler.
    const QImage shot = Win->viewport()->grab().toImage();
    EXPECT_GT(paints, 0);
    // A point outside the card shows the control's own background colour.
    EXPECT_EQ(shot.pixel(5, 5), qRgb(187, 227, 194));
    // The fitted card's corners from the first test, (15, 30) and (15 + 370, 30 + 239), fall on
    // the black border.
    EXPECT_EQ(shot.pixel(15, 30), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(15 + 370, 30 + 239), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(100, 100), qRgb(255, 255, 255));
}
