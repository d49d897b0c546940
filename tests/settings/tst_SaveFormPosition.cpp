/*
 * Checks how a window's placement is saved to and restored from a settings section, against the
 * primary screen's work area. A first start with nothing stored centres the window on the
 * first-start bounds. A normal window's position and size round-trip with WindowState 0. A
 * maximised window stores only state 2, so the next restore counts as a first start. Stored bounds
 * that overhang the screen are pulled back inside it, and a minimum size larger than the work area
 * is reduced to fit.
 */
#include "settings/uHMRegistry.h"
#include "settings/uSaveFormPosition.h"
#include "windows/uSaveFormPositionWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using FormPlacement::TBounds;

// Where the work area is smaller than the window's minimum size, the minimum gives way.
TEST(KeepInsideWorkArea, MinimumGivesWayToASmallScreen)
{
    QWidget form;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The minimum height is 100 pixels more than the work area can hold, so the minimum itself
    // must shrink to the work height while the minimum width of 200 stays.
    form.setMinimumSize(200, work.height() + 100);
    form.move(work.left() + 10, work.top() + 40);
    KeepInsideWorkArea(&form);
    EXPECT_EQ(form.height(), work.height());
    EXPECT_EQ(form.minimumHeight(), work.height());
    EXPECT_EQ(form.minimumWidth(), 200);
    EXPECT_TRUE(work.contains(form.frameGeometry()));
}

// Placement through a real (offscreen) window and the settings store of the run.
class FormPosition : public ::testing::Test
{
protected:
    // Removing the section before and after each test means every test starts with nothing stored
    // and leaves nothing for the next.
    void SetUp() override { Settings().Store().remove(FSection); }
    void TearDown() override { Settings().Store().remove(FSection); }

    const QString FSection = u"PositionTest"_qs;
};

TEST_F(FormPosition, FirstStartCentresAndMinimumSizeRaisesHeight)
{
    QWidget form;
    form.setMinimumSize(740, 725);
    RestoreFormPosition(&form, FSection);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const TBounds b = FormPlacement::FirstStartBounds(work);
    EXPECT_EQ(form.pos(), QPoint(b.Left, b.Top));
    // The width comes from the first-start bounds, while the height is raised to the 725 minimum.
    EXPECT_EQ(form.size(), QSize(795, 725));
}

TEST_F(FormPosition, NormalWindowRoundTrips)
{
    {
        QWidget form;
        form.move(40, 30);
        form.resize(500, 400);
        SaveFormPosition(&form, FSection);
    }
    QWidget form;
    RestoreFormPosition(&form, FSection);
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_EQ(form.size(), QSize(500, 400));
    EXPECT_EQ(Settings().ReadInteger(FSection, u"WindowState"_qs, -1), 0);
}

TEST_F(FormPosition, MaximisedWritesOnlyTheState)
{
    QWidget form;
    form.setWindowState(Qt::WindowMaximized);
    SaveFormPosition(&form, FSection);
    EXPECT_EQ(Settings().ReadInteger(FSection, u"WindowState"_qs, -1), 2);
    EXPECT_FALSE(Settings().ValueExists(FSection, u"Left"_qs));

    // Without a stored Left the next start is a first start and does not maximise.
    QWidget next;
    RestoreFormPosition(&next, FSection);
    EXPECT_FALSE(next.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(next.size(), QSize(795, 579));
}

TEST_F(FormPosition, MaximisedWithEarlierBoundsKeepsDesignBounds)
{
    Settings().WriteInteger(FSection, u"Left"_qs, 10);
    Settings().WriteInteger(FSection, u"Top"_qs, 10);
    Settings().WriteInteger(FSection, u"Width"_qs, 300);
    Settings().WriteInteger(FSection, u"Height"_qs, 200);
    Settings().WriteInteger(FSection, u"WindowState"_qs, 2);
    QWidget form;
    form.resize(925, 725);
    RestoreFormPosition(&form, FSection);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    // A stored maximised state keeps the size set before restoring (925 by 725), not the stored
    // 300 by 200.
    EXPECT_EQ(form.size(), QSize(925, 725));
}

TEST_F(FormPosition, StoredBoundsAreClampedToTheScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    Settings().WriteInteger(FSection, u"Left"_qs, screen.width() - 100);
    Settings().WriteInteger(FSection, u"Top"_qs, -40);
    Settings().WriteInteger(FSection, u"Width"_qs, 300);
    Settings().WriteInteger(FSection, u"Height"_qs, 200);
    QWidget form;
    RestoreFormPosition(&form, FSection);
    // Left is the screen width minus 100 and the width is 300, so the window would overhang by
    // 200; it is moved left to the screen width minus 300, and a Top of -40 becomes 0.
    EXPECT_EQ(form.pos(), QPoint(screen.width() - 300, 0));
    EXPECT_EQ(form.size(), QSize(300, 200));
}

} // namespace
