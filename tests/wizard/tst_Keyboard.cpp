// Working the wizard without a mouse and with a screen reader, and its preview true to scale on
// the monitor it is shown on.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "windows/uKeyboard.h"
#include "windows/uMMWindow.h"
#include "windows/uMessageBox.h"
#include "wizard/FCalibrationDialog.h"
#include "wizard/uDrawGrid.h"

#include <QAccessible>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QTimer>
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
    // The card has a list of people.
    bool team = false;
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
    if (row.team) {
        FMaster->Doc().SetPeople({TPerson{{}, QStringLiteral("Anna"), {}, {}, {}, {}},
                                  TPerson{{}, QStringLiteral("Bert"), {}, {}, {}, {}}});
        FMaster->UpdateControls();
    }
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
               QStringList{"rbStandardkarte", "rbEinseitig", "BtnKartenbogen", "BtnWeiter"}},
        TabRow{"OwnDataStandard", Page::PageEigeneDaten, false, false,
               QStringList{"edTitel", "edName", "meBeruf", "meAdresse", "meTele", "BtnFirmenlogo",
                           "chQRCodeVorderseite", "chQRCodeVorderseiteGross",
                           "BtnVCardUebernehmen", "BtnPersonenliste"} +
                   Buttons},
        TabRow{"OwnDataFolded", Page::PageEigeneDaten, true, false,
               QStringList{"edTitel", "edName", "meBeruf", "meAdresse", "meTele", "meExtraText",
                           "BtnFirmenlogo", "chQRCodeVorderseite", "BtnVCardUebernehmen",
                           "BtnPersonenliste"} +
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
                           "BtnKartenbogenDrucken", "BtnTestseiteDrucken",
                           "BtnDruckpositionAnpassen"} +
                   Buttons},
        TabRow{"PrintPositionOpen", Page::PageDrucken, false, false,
               QStringList{"cbDrucker", "BtnEigenschaften", "BtnKalibrieren", "seAnzahl",
                           "BtnKartenbogenDrucken", "BtnTestseiteDrucken",
                           "BtnDruckpositionAnpassen", "BtnDruckPosUp", "BtnDruckPosLeft",
                           "BtnDruckPosCenter", "BtnDruckPosRight", "BtnDruckPosDown"} +
                   Buttons,
               true},
        // Two-sided, the side switch comes before the arrows it directs (Tab reaches the
        // chosen side; the arrow keys the other). The duplex box is disabled and passed by.
        TabRow{"PrintTwoSidedPositionOpen", Page::PageDrucken, false, true,
               QStringList{"cbDrucker", "BtnEigenschaften", "BtnKalibrieren", "seAnzahl",
                           "BtnKartenbogenDrucken", "BtnTestseiteDrucken",
                           "BtnDruckpositionAnpassen", "rbDruckPosVorderseite", "BtnDruckPosUp",
                           "BtnDruckPosLeft", "BtnDruckPosCenter", "BtnDruckPosRight",
                           "BtnDruckPosDown"} +
                   Buttons,
               true},
        // A team: the chooser after the contacts' buttons (the first person shown, so no way
        // back); on the print page the cards per person take the place of the sheet count,
        // which is the list's, and the number of cards is asked only for several.
        TabRow{"OwnDataTeam", Page::PageEigeneDaten, false, false,
               QStringList{"edTitel", "edName", "meBeruf", "meAdresse", "meTele", "BtnFirmenlogo",
                           "chQRCodeVorderseite", "chQRCodeVorderseiteGross",
                           "BtnVCardUebernehmen", "BtnPersonenliste", "cbPerson",
                           "BtnNaechstePerson", "BtnPersonenlisteEntfernen"} +
                   Buttons,
               false, true},
        TabRow{"PrintTeam", Page::PageDrucken, false, false,
               QStringList{"cbDrucker", "BtnEigenschaften", "BtnKalibrieren",
                           "BtnKartenbogenDrucken", "cbKartenJePerson", "BtnTestseiteDrucken",
                           "BtnDruckpositionAnpassen"} +
                   Buttons,
               false, true}),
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
        // The caption's accelerator mark is not read out.
        EXPECT_EQ(accessible->text(QAccessible::Name), QString(caption->text()).remove(u'&'));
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

// Enter and keypad Enter press the focused push button on every page, as Space does.
struct EnterRow
{
    const char *name;
    int page;
    const char *button;
    Qt::Key key;
    // What the press did: the page shown afterwards, or for a button that stays on its page,
    // the widget it showed.
    int expectedPage;
    const char *shown = nullptr;
};

void PrintTo(const EnterRow &row, std::ostream *os)
{
    *os << row.name;
}

class EnterOnButton : public MasterFixture, public ::testing::WithParamInterface<EnterRow>
{
};

TEST_P(EnterOnButton, PressesIt)
{
    const EnterRow &row = GetParam();
    FMaster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FMaster.get()));
    ShowPage(row.page);
    auto *button = Find<QPushButton>(row.button);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, row.key, row.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // The press is animated: it lands a moment later.
    if (row.shown)
        EXPECT_TRUE(QTest::qWaitFor([&] { return Find<QWidget>(row.shown)->isVisible(); }));
    else
        EXPECT_TRUE(QTest::qWaitFor([&] { return Tabs()->currentIndex() == row.expectedPage; }));
    EXPECT_EQ(Tabs()->currentIndex(), row.expectedPage);
}

INSTANTIATE_TEST_SUITE_P(
    Wizard, EnterOnButton,
    ::testing::Values(
        EnterRow{"ForwardByReturn", Page::PageEigeneDaten, "BtnWeiter", Qt::Key_Return,
                 Page::PageLayout},
        EnterRow{"ForwardByKeypadEnter", Page::PageKartentyp, "BtnWeiter", Qt::Key_Enter,
                 Page::PageEigeneDaten},
        EnterRow{"Back", Page::PageLayout, "BtnZurueck", Qt::Key_Return, Page::PageEigeneDaten},
        EnterRow{"PrintPositionOpens", Page::PageDrucken, "BtnDruckpositionAnpassen",
                 Qt::Key_Return, Page::PageDrucken, "BtnDruckPosCenter"}),
    [](const ::testing::TestParamInfo<EnterRow> &info) { return info.param.name; });

// Held down, Enter presses once: the repeats must not start a second print run.
TEST_F(MasterFixture, HeldEnterPressesOnce)
{
    ShowPage(Page::PageKartentyp);
    auto *button = Find<QPushButton>("BtnWeiter");
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(button, &repeat);
    QTest::qWait(200);
    EXPECT_EQ(Tabs()->currentIndex(), Page::PageKartentyp);
}

// In a dialog whose buttons are no default buttons, Enter presses the focused one as well.
TEST_F(MasterFixture, EnterPressesTheFocusedButtonOfTheCalibrationDialog)
{
    TCalibrationDialog dialog(QStringLiteral("Tastendrucker"), TPrintPosition(), TBogenlayout(),
                              false, {}, FMaster.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *next = dialog.findChild<QPushButton *>(QStringLiteral("BtnKalibWeiter"));
    ASSERT_TRUE(next);
    next->setFocus(Qt::TabFocusReason);
    QTest::keyClick(next, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Step() == TCalibrationDialog::StepCheck; }));
}

// "Weiter >>" turns into "Drucken" as the print page opens: the focus leaves it for the
// page's first control, so that a second Enter does not print.
TEST_F(MasterFixture, PrintPageTakesTheFocusFromTheButtonThatTurnedIntoDrucken)
{
    TScriptedDialogs dialogs;
    int asked = 0;
    dialogs.OnMessageBox = [&asked](QMessageBox &) {
        ++asked;
        return QMessageBox::Cancel;
    };
    FMaster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FMaster.get()));
    ShowPage(Page::PageLayout);
    auto *button = Find<QPushButton>("BtnWeiter");
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tabs()->currentIndex() == Page::PageDrucken; }));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(Find<QComboBox>("cbDrucker")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(200);
    EXPECT_EQ(asked, 0) << "the second Enter printed";
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp change the page from wherever the focus
// is, skip the hidden back page, and go round at the ends.
struct PageKeyRow
{
    const char *name;
    int page;
    const char *focus;
    QKeyCombination keys;
    int expected;
};

void PrintTo(const PageKeyRow &row, std::ostream *os)
{
    *os << row.name;
}

class PageKeys : public MasterFixture, public ::testing::WithParamInterface<PageKeyRow>
{
};

TEST_P(PageKeys, MoveBetweenTheVisiblePages)
{
    const PageKeyRow &row = GetParam();
    FMaster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FMaster.get()));
    ShowPage(row.page);
    auto *focus = Find<QWidget>(row.focus);
    focus->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, row.keys.key(), row.keys.keyboardModifiers());
    EXPECT_EQ(Tabs()->currentIndex(), row.expected);
    // The focus does not stay behind on the page left.
    QWidget *now = QApplication::focusWidget();
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->isVisible()) << now->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Wizard, PageKeys,
    ::testing::Values(
        PageKeyRow{"CtrlTabFromAMemo", Page::PageEigeneDaten, "meAdresse",
                   Qt::CTRL | Qt::Key_Tab, Page::PageLayout},
        PageKeyRow{"CtrlShiftTabFromAnEdit", Page::PageEigeneDaten, "edTitel",
                   Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Page::PageKartentyp},
        PageKeyRow{"CtrlPgDnFromTheSpinBox", Page::PageDrucken, "seAnzahl",
                   Qt::CTRL | Qt::Key_PageDown, Page::PageKartentyp},
        PageKeyRow{"CtrlPgUpFromTheGrid", Page::PageLayout, "dgLayouts",
                   Qt::CTRL | Qt::Key_PageUp, Page::PageEigeneDaten},
        PageKeyRow{"CtrlPgUpRoundFromTheFirstPage", Page::PageKartentyp, "rbStandardkarte",
                   Qt::CTRL | Qt::Key_PageUp, Page::PageDrucken},
        PageKeyRow{"CtrlTabFromAButton", Page::PageLayout, "BtnWeiter", Qt::CTRL | Qt::Key_Tab,
                   Page::PageDrucken}),
    [](const ::testing::TestParamInfo<PageKeyRow> &info) { return info.param.name; });

// A message box's buttons answer to their letter: "n" is "Nein".
TEST_F(MasterFixture, MessageBoxButtonsAnswerToTheirLetters)
{
    const struct
    {
        Qt::Key key;
        QMessageBox::StandardButton expected;
    } rows[] = {{Qt::Key_N, QMessageBox::No},
                {Qt::Key_J, QMessageBox::Yes},
                {Qt::Key_A, QMessageBox::Cancel}};
    for (const auto &row : rows) {
        QMessageBox box;
        PrepareMessageBox(box, QStringLiteral("Speichern?"), TMsgDlgType::mtConfirmation,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QTimer::singleShot(0, &box, [&box, key = row.key] { QTest::keyClick(&box, key); });
        EXPECT_EQ(box.exec(), row.expected) << QKeySequence(row.key).toString().toStdString();
    }
}

// The calibration readings are named for a screen reader by corner and axis (and line).
TEST_F(MasterFixture, CalibrationReadingsAreNamedByCornerAndAxis)
{
    TCalibrationDialog dialog(QStringLiteral("Tastendrucker"), TPrintPosition(), TBogenlayout(),
                              true, {}, FMaster.get());
    const struct
    {
        const char *spin;
        const char *name;
    } rows[] = {{"seFrontX", "Oben links, waagrecht"},
                {"seFrontY", "Oben links, senkrecht"},
                {"seGegenueberX", "Unten rechts, waagrecht"},
                {"seGegenueberY", "Unten rechts, senkrecht"},
                {"seHauptX", "Oben links, waagrecht, Hauptlinie"},
                {"seNoniusY", "Oben links, senkrecht, Noniuslinie"}};
    for (const auto &row : rows) {
        auto *spin = dialog.findChild<QDoubleSpinBox *>(QString::fromLatin1(row.spin));
        ASSERT_TRUE(spin) << row.spin;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(spin);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(row.name)) << row.spin;
    }
}

// To a screen reader the layout grid is a list of the layouts, one item per layout, with the
// current one selected and given as the grid's value.
TEST_F(MasterFixture, LayoutGridListsItsLayoutsToAccessibility)
{
    ShowPage(Page::PageLayout);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(Grid());
    ASSERT_TRUE(grid);
    const int count = FMaster->Doc().Kartenlayouts().Count();
    ASSERT_GT(count, 3);
    EXPECT_EQ(grid->role(), QAccessible::List);
    EXPECT_EQ(grid->childCount(), count) << "an empty cell after the last layout is no item";
    SelectIndex(3);
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface *cell = grid->child(i);
        ASSERT_TRUE(cell && cell->isValid()) << i;
        EXPECT_EQ(cell->role(), QAccessible::ListItem);
        EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Layout %1 von %2").arg(i + 1).arg(count));
        EXPECT_EQ(cell->state().selected, i == 3) << i;
        EXPECT_EQ(grid->indexOfChild(cell), i);
        EXPECT_EQ(cell->parent(), grid);
    }
    EXPECT_EQ(grid->text(QAccessible::Value), grid->child(3)->text(QAccessible::Name));
    // A screen reader's "press" chooses the layout as a click does.
    QAccessibleActionInterface *action = grid->child(1)->actionInterface();
    ASSERT_TRUE(action);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(CurrentIndex(), 1);
    EXPECT_EQ(FMaster->Doc().Kartenlayout().Name, FMaster->Doc().Kartenlayouts().Items(1)->Name);
    // The item under a point of the grid is the cell drawn there.
    const QRect second = grid->child(1)->rect();
    EXPECT_EQ(grid->childAt(second.center().x(), second.center().y()), grid->child(1));
}

} // namespace
