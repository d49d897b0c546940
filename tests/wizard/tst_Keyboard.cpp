// Working the wizard without a mouse and with a screen reader, and its preview true to scale on
// the monitor it is shown on.

#include "WizardTestSupport.h"

#include "windows/uMMWindow.h"
#include "wizard/uDrawGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <ostream>

namespace {

using Page = TMaster::TPage;

// The page's controls in the order Tab reaches them, starting at the tab bar.
struct TabRow
{
    const char *name;
    int page;
    bool folded;
    bool twoSided;
    QStringList order;
    // The print-position group opened, showing the offset buttons.
    bool positionOpen = false;
};

void PrintTo(const TabRow &row, std::ostream *os)
{
    *os << row.name;
}

class TabOrder : public MasterFixture, public ::testing::WithParamInterface<TabRow>
{
protected:
    // The focus chain as Tab walks it from the tab bar until it comes back there.
    QStringList Walk()
    {
        FMaster->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FMaster.get()));
        QWidget *start = Tabs()->tabBar();
        start->setFocus(Qt::TabFocusReason);
        QStringList names;
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus == start)
                break;
            names << focus->objectName();
        }
        return names;
    }
};

TEST_P(TabOrder, WalksThePageTopDownThenTheButtons)
{
    const TabRow &row = GetParam();
    // The choices are made on the card-type page, as the user makes them.
    ShowPage(Page::PageKartentyp);
    (row.folded ? Find<QRadioButton>("rbKlappvisitenkarte") : Find<QRadioButton>("rbStandardkarte"))
        ->click();
    (row.twoSided ? Find<QRadioButton>("rbBeidseitig") : Find<QRadioButton>("rbEinseitig"))
        ->click();
    ShowPage(row.page);
    if (row.page == Page::PageDrucken) {
        // The PDF file, whatever queues the machine has: it has no duplex unit to offer.
        auto *printers = Find<QComboBox>("cbDrucker");
        printers->setCurrentIndex(printers->count() - 1);
        emit printers->activated(printers->currentIndex());
    }
    if (row.positionOpen)
        Find<QPushButton>("BtnDruckpositionAnpassen")->click();
    const QStringList walked = Walk();
    EXPECT_EQ(walked.join(u' ').toStdString(), row.order.join(u' ').toStdString());
}

const QStringList Buttons{"BtnZurueck", "BtnWeiter"};

INSTANTIATE_TEST_SUITE_P(
    Wizard, TabOrder,
    ::testing::Values(
        TabRow{"CardType", Page::PageKartentyp, false, false,
               QStringList{"rbStandardkarte", "rbEinseitig", "BtnWeiter"}},
        TabRow{"OwnDataStandard", Page::PageEigeneDaten, false, false,
               QStringList{"edTitel", "edName", "meBeruf", "meAdresse", "meTele", "BtnFirmenlogo",
                           "chQRCodeVorderseite", "chQRCodeVorderseiteGross"} +
                   Buttons},
        TabRow{"OwnDataFolded", Page::PageEigeneDaten, true, false,
               QStringList{"edTitel", "edName", "meBeruf", "meAdresse", "meTele", "meExtraText",
                           "BtnFirmenlogo", "chQRCodeVorderseite"} +
                   Buttons},
        TabRow{"BackFolded", Page::PageRueckseite, true, true,
               QStringList{"meTextfeld1", "meTextfeld2", "meExtraTextRueckseite",
                           "BtnLogoEinfuegenRueckseite", "chQRCodeRueckseite",
                           "chQRCodeRueckseiteGross"} +
                   Buttons},
        TabRow{"LayoutOneSided", Page::PageLayout, false, false,
               QStringList{"dgLayouts", "cbFont", "chLinien"} + Buttons},
        TabRow{"LayoutTwoSided", Page::PageLayout, false, true,
               QStringList{"dgLayouts", "cbFont", "chLinien", "cbTextZentrierenRueckseite"} +
                   Buttons},
        // Closed, the print-position group hides its offset buttons: Tab passes them by, so
        // no Space can move the print unseen.
        TabRow{"Print", Page::PageDrucken, false, false,
               QStringList{"cbDrucker", "BtnEigenschaften", "BtnKalibrieren", "seAnzahl",
                           "BtnTestseiteDrucken", "BtnDruckpositionAnpassen"} +
                   Buttons},
        TabRow{"PrintPositionOpen", Page::PageDrucken, false, false,
               QStringList{"cbDrucker", "BtnEigenschaften", "BtnKalibrieren", "seAnzahl",
                           "BtnTestseiteDrucken", "BtnDruckpositionAnpassen", "BtnDruckPosUp",
                           "BtnDruckPosLeft", "BtnDruckPosCenter", "BtnDruckPosRight",
                           "BtnDruckPosDown"} +
                   Buttons,
               true},
        // Two-sided, the side switch comes before the arrows it directs (Tab reaches the
        // chosen side; the arrow keys the other). The duplex box is disabled and passed by.
        TabRow{"PrintTwoSidedPositionOpen", Page::PageDrucken, false, true,
               QStringList{"cbDrucker", "BtnEigenschaften", "BtnKalibrieren", "seAnzahl",
                           "BtnTestseiteDrucken", "BtnDruckpositionAnpassen",
                           "rbDruckPosVorderseite", "BtnDruckPosUp", "BtnDruckPosLeft",
                           "BtnDruckPosCenter", "BtnDruckPosRight", "BtnDruckPosDown"} +
                   Buttons,
               true}),
    [](const ::testing::TestParamInfo<TabRow> &info) { return info.param.name; });

// What a screen reader calls a control that has no caption of its own.
struct NameRow
{
    const char *name;
    const char *control;
    const char *caption; // the label beside it
};

void PrintTo(const NameRow &row, std::ostream *os)
{
    *os << row.name;
}

class AccessibleNames : public MasterFixture, public ::testing::WithParamInterface<NameRow>
{
};

TEST_P(AccessibleNames, FromTheCaptionBesideIt)
{
    const NameRow &row = GetParam();
    auto *control = FMaster->findChild<QWidget *>(QString::fromLatin1(row.control));
    auto *caption = FMaster->findChild<QLabel *>(QString::fromLatin1(row.caption));
    ASSERT_TRUE(control && caption);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(accessible);
    // The caption labels the control; an edit also takes it as its name (a combo box on Linux
    // is called by its value and reaches its caption through the label relation).
    bool labelled = false;
    for (const auto &[other, relation] : accessible->relations(QAccessible::Label))
        labelled = labelled || other->object() == caption;
    EXPECT_TRUE(labelled);
    if (!qobject_cast<QComboBox *>(control)) {
        EXPECT_EQ(accessible->text(QAccessible::Name), caption->text());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wizard, AccessibleNames,
    ::testing::Values(NameRow{"Title", "edTitel", "Label10"}, NameRow{"Name", "edName", "laName"},
                      NameRow{"Profession", "meBeruf", "laBeruf"},
                      NameRow{"Address", "meAdresse", "laAdresse"},
                      NameRow{"Phone", "meTele", "laTele"},
                      NameRow{"ExtraText", "meExtraText", "Label7"},
                      NameRow{"BackText1", "meTextfeld1", "laTextfeld1"},
                      NameRow{"BackText2", "meTextfeld2", "laTextfeld2"},
                      NameRow{"BackExtraText", "meExtraTextRueckseite", "Label4"},
                      NameRow{"Font", "cbFont", "Label1"}, NameRow{"Sheets", "seAnzahl", "Label8"}),
    [](const ::testing::TestParamInfo<NameRow> &info) { return info.param.name; });

TEST_F(MasterFixture, PreviewAndLayoutGridAreNamed)
{
    const auto name = [](QWidget *w) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(w);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(name(Preview()), FMaster->GetText(QStringLiteral("ID_VORSCHAU")));
    EXPECT_FALSE(name(Preview()).isEmpty());
    EXPECT_EQ(name(Grid()), Find<QGroupBox>("GroupBox4")->title());
}

// At zoom 1.0 a card of 85 mm is 85 mm on the monitor: the preview measures with the screen's
// physical resolution, and its text with the same, so that the card's text keeps its size.
TEST_F(MasterFixture, PreviewIsTrueToScaleOnThePhysicalScreen)
{
    TMMWindow &preview = *Preview();
    const QPointF physical = TMMWindow::ScreenResolution(preview.screen(), true);
    const QPointF logical = TMMWindow::ScreenResolution(preview.screen(), false);
    if (physical == logical)
        GTEST_SKIP() << "this screen's physical and logical resolutions are the same";
    EXPECT_TRUE(preview.PhysicalScale());

    preview.SetZoom(1.0f);
    const TScaleCanvas &canvas = preview.ScaleCanvas();
    EXPECT_NEAR(canvas.PixelsPerMMX(), physical.x() / 25.4, 1e-3);
    EXPECT_NEAR(canvas.PixelsPerMMY(), physical.y() / 25.4, 1e-3);
    EXPECT_EQ(canvas.MMToDeviceSize(85.0f), int(std::lround(85.0 * physical.x() / 25.4)));
    EXPECT_NEAR(canvas.DeviceResolution(), physical.y(), 0.5);

    // Fitting the card uses the same measure: with 15 pixels to spare on the narrower side.
    preview.FitTemplate();
    const int cardWidth = canvas.MMToDeviceSize(preview.TemplateWidth());
    const int cardHeight = canvas.MMToDeviceSize(preview.TemplateHeight());
    const QSize client = preview.viewport()->size();
    EXPECT_TRUE(std::abs(client.width() - 30 - cardWidth) <= 1 ||
                std::abs(client.height() - 30 - cardHeight) <= 1)
        << cardWidth << "x" << cardHeight << " in " << client.width() << "x" << client.height();
}

// Switching the physical measure off and on again keeps the control consistent.
TEST_F(MasterFixture, PreviewFollowsTheChosenResolution)
{
    TMMWindow &preview = *Preview();
    const QPointF logical = TMMWindow::ScreenResolution(preview.screen(), false);
    preview.SetPhysicalScale(false);
    preview.SetZoom(1.0f);
    EXPECT_NEAR(preview.ScaleCanvas().PixelsPerMMX(), logical.x() / 25.4, 1e-3);
    EXPECT_NEAR(preview.ScaleCanvas().DeviceResolution(), logical.y(), 0.5);
    preview.SetPhysicalScale(true);
    const QPointF physical = TMMWindow::ScreenResolution(preview.screen(), true);
    EXPECT_NEAR(preview.ScaleCanvas().PixelsPerMMX(), physical.x() / 25.4, 1e-3);
    EXPECT_FLOAT_EQ(preview.GetZoom(), 1.0f) << "the user's zoom stays";
}

} // namespace
