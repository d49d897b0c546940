// Where the assistant opens beside the wizard on a 1366 x 768 and a 1920 x 1080 screen: never
// over the page's controls, the buttons below the pages or the card in the preview.

#include "WizardTestSupport.h"

#include "windows/FHelpWindow.h"
#include "windows/uMMWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <iostream>
#include <ostream>
#include <string>

namespace {

// Looks a screen up by its platform name; null when the suite's screens are missing, which the
// test turns into a failure rather than a crash.
QScreen *ScreenNamed(const char *name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    return nullptr;
}

// Moves a rectangle from the widget's own coordinates into global ones, the system that a
// top-level window's frameGeometry uses, so the two can be intersected.
QRect OnScreen(const QWidget *widget, const QRect &rect)
{
    return {widget->mapToGlobal(rect.topLeft()), rect.size()};
}

// One placement case: the screen the wizard sits on, one- or two-sided card, and whether the
// assistant must lie wholly clear of the wizard's frame.
struct PlaceRow
{
    const char *name;
    const char *screen;
    bool twoSided;
    bool besideTheWindow;
};

// Lets gtest print a row by its name instead of its raw bytes.
void PrintTo(const PlaceRow &row, std::ostream *os)
{
    *os << row.name;
}

class AssistantPlace : public MasterFixture, public ::testing::WithParamInterface<PlaceRow>
{
};

TEST_P(AssistantPlace, LeavesControlsAndCardUncovered)
{
    const PlaceRow &row = GetParam();
    QScreen *screen = ScreenNamed(row.screen);
    ASSERT_NE(screen, nullptr) << "the suite's screens are missing";
    // The primary screen needs no move; any other gets the wizard placed on it first.
    if (screen != QGuiApplication::primaryScreen()) {
        // As a first start centres it there.
        const QRect area = screen->availableGeometry();
        FMaster->setScreen(screen);
        // Centring, e.g. for an area 1366 wide at x 0 and a window 1000 wide: x = 0 + (1366 -
        // 1000) / 2 = 183.
        FMaster->move(area.x() + (area.width() - FMaster->width()) / 2,
                      area.y() + (area.height() - FMaster->height()) / 2);
        // Lets the screen change and the move take effect before the screen is checked.
        QApplication::processEvents();
    }
    ASSERT_EQ(FMaster->screen(), screen);
    // Sets the row's side count through the radio button, as a user would.
    Find<QRadioButton>(row.twoSided ? "rbBeidseitig" : "rbEinseitig")->click();
    QApplication::processEvents();
    Find<QAction>("mnuAssistentanzeigen")->trigger();
    QApplication::processEvents();
    const THelpWindow &assistant = FMaster->HelpWindow();
    ASSERT_TRUE(assistant.isVisible());
    const QRect placed = assistant.frameGeometry();
    std::cout << row.name << ": the window at " << FMaster->frameGeometry().x() << ","
              << FMaster->frameGeometry().y() << " " << FMaster->frameGeometry().width() << "x"
              << FMaster->frameGeometry().height() << ", the assistant at " << placed.x() << ","
              << placed.y() << "\n";

    EXPECT_TRUE(screen->availableGeometry().contains(placed));
    // On the 1366 screens the assistant must overlap the wizard, only not its controls or the
    // card; on the 1920 screen it must lie beside the wizard.
    EXPECT_EQ(!placed.intersects(FMaster->frameGeometry()), row.besideTheWindow);
    const QWidget *panel = Tabs()->currentWidget()->findChild<QWidget *>(QStringLiteral("panEigeneDaten"));
    ASSERT_NE(panel, nullptr);
    // The panel, the tab bar and the two buttons below the pages are each checked; the failure
    // message names the one that was covered.
    for (const QWidget *control : std::initializer_list<const QWidget *>{
             panel, Tabs()->tabBar(), Find<QWidget>("BtnZurueck"), Find<QWidget>("BtnWeiter")})
        EXPECT_FALSE(placed.intersects(OnScreen(control, control->rect())))
            << control->objectName().toStdString();
    // The card as the preview shows it: whatever differs from its background, the brand mark
    // in the corner left aside.
    QImage shown = Preview()->viewport()->grab().toImage();
    // Makes the painter and the bounds below work in the image's own pixels rather than in
    // device-independent units.
    shown.setDevicePixelRatio(1);
    {
        QPainter painter(&shown);
        // Covering the top right 80 x 50 pixels with the background colour keeps that corner out
        // of the bounds.
        painter.fillRect(QRect(shown.width() - 80, 0, 80, 50), Preview()->Color());
    }
    const QRect card = InkBounds(shown, Preview()->Color());
    // A null rectangle means only background was found, so there would be no card to test against.
    ASSERT_FALSE(card.isNull());
    EXPECT_FALSE(placed.intersects(OnScreen(Preview()->viewport(), card)))
        << "card at " << card.x() << "," << card.y() << " " << card.width() << "x"
        << card.height();
}

// Test names come from the rows, e.g.
// Screens/AssistantPlace.LeavesControlsAndCardUncovered/TwoSidedOn1920.
INSTANTIATE_TEST_SUITE_P(
    Screens, AssistantPlace,
    ::testing::Values(PlaceRow{"OneSidedOn1366", "laptop", false, false},
                      PlaceRow{"TwoSidedOn1366", "laptop", true, false},
                      PlaceRow{"TwoSidedOn1920", "fullhd", true, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
