// The print page for two-sided cards: the back's offsets beside the front's, the switch of the
// side the arrows move, and what each side's arrows store for the printer.

#include "WizardTestSupport.h"

#include "localisation/ulocalize.h"
#include "printing/uPrintPosition.h"
#include "printing/uPrinterSupport.h"
#include "settings/uHMRegistry.h"
#include "wizard/pages/FPrintPage.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <ostream>

namespace {

using Page = TMaster::TPage;

class PrintPageSides : public MasterFixture
{
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // The PDF file stands for a printer of its own, the same on every machine.
        auto *printers = Find<QComboBox>("cbDrucker");
        printers->setCurrentIndex(printers->count() - 1);
        emit printers->activated(printers->currentIndex());
        FKey = PrinterSupport().GetPrinterKey();
    }

    void ChooseSides(bool twoSided)
    {
        ShowPage(Page::PageKartentyp);
        Find<QRadioButton>(twoSided ? "rbBeidseitig" : "rbEinseitig")->click();
        ShowPage(Page::PageDrucken);
    }
    void Click(const char *button, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Find<QAbstractButton>(button)->click();
    }
    bool Stored(const char *name) const
    {
        return Settings().ValueExists(PrintPosition::SettingsSection(FKey),
                                      QString::fromLatin1(name));
    }
    float StoredValue(const char *name) const
    {
        return float(Settings().ReadFloat(PrintPosition::SettingsSection(FKey),
                                          QString::fromLatin1(name), -99.0));
    }
    QString Text(const char *id, double value) const
    {
        return FMaster->FormatText(QString::fromLatin1(id), {value});
    }

    QString FKey;
};

struct SidesRow
{
    const char *Name;
    bool TwoSided;
    bool Open;
    int GroupHeight;
    bool BackShown;
};

void PrintTo(const SidesRow &row, std::ostream *os)
{
    *os << row.Name;
}

class PrintPageGroup : public PrintPageSides, public ::testing::WithParamInterface<SidesRow>
{
};

// The front's labels and arrows stay where they are; the back's labels and the side switch
// show only for two-sided cards with the group open, which grows by them.
TEST_P(PrintPageGroup, ShowsTheBackOnlyForTwoSidedCards)
{
    const SidesRow &row = GetParam();
    ChooseSides(row.TwoSided);
    if (row.Open)
        Click("BtnDruckpositionAnpassen");
    auto *group = Find<QGroupBox>("gbDruckbereich");
    EXPECT_EQ(group->height(), row.GroupHeight);
    for (const char *name :
         {"lblPosBackX", "lblPosBackY", "rbDruckPosVorderseite", "rbDruckPosRueckseite"})
        EXPECT_EQ(Find<QWidget>(name)->isVisible(), row.BackShown) << name;
    EXPECT_EQ(Find<QWidget>("lblPosX")->isVisible(), row.Open);
    EXPECT_EQ(Find<QWidget>("lblPosX")->geometry().topLeft(), QPoint(16, 74));
    EXPECT_EQ(Find<QWidget>("BtnDruckPosUp")->geometry().topLeft(), QPoint(259, 67));
    EXPECT_EQ(Find<QWidget>("cbBeidseitigAutomatisch")->isVisible(), row.TwoSided);
    // The advert moves below the group, open or closed, and (on a page of the window's
    // first size) still fits above the foot of the panel.
    auto *advert = Find<QLabel>("imgWerbungDrucken");
    ASSERT_FALSE(advert->pixmap().isNull()) << "the program carries no advert";
    EXPECT_TRUE(advert->isVisible());
    EXPECT_GT(advert->height(), 0);
    EXPECT_GT(advert->geometry().top(), group->geometry().bottom());
    EXPECT_LE(advert->geometry().bottom(), advert->parentWidget()->height() - 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintPageGroup,
                         ::testing::Values(SidesRow{"OneSidedClosed", false, false, 60, false},
                                           SidesRow{"OneSidedOpen", false, true, 150, false},
                                           SidesRow{"TwoSidedClosed", true, false, 60, false},
                                           SidesRow{"TwoSidedOpen", true, true, 240, true}),
                         [](const auto &info) { return std::string(info.param.Name); });

// Turning a card one-sided with the group open closes the back's part of it; the arrows move
// the front again, whichever side was chosen before.
TEST_F(PrintPageSides, AOneSidedCardLeavesTheFrontToTheArrows)
{
    ChooseSides(true);
    Click("BtnDruckpositionAnpassen");
    Click("rbDruckPosRueckseite");
    ChooseSides(false);
    EXPECT_EQ(Find<QGroupBox>("gbDruckbereich")->height(), 150);
    EXPECT_FALSE(Find<QWidget>("lblPosBackX")->isVisible());
    Click("BtnDruckPosRight");
    EXPECT_FLOAT_EQ(StoredValue("FOffsetX"), 0.5f);
    EXPECT_FALSE(Stored("BOffsetX"));
}

// The switch chooses which side's offsets the five buttons move: the front's buttons store
// the front's keys only (a printer set up before keeps printing its backs with the front's
// offsets), the back's store the back's, one axis at a time; the back's labels say where the
// back goes in the words of the front's.
TEST_F(PrintPageSides, TheSwitchChoosesWhichOffsetTheButtonsMove)
{
    ChooseSides(true);
    Click("BtnDruckpositionAnpassen");
    Click("BtnDruckPosRight");
    Click("BtnDruckPosUp", 2);
    EXPECT_FLOAT_EQ(StoredValue("FOffsetX"), 0.5f);
    EXPECT_FLOAT_EQ(StoredValue("FOffsetY"), -1.0f);
    EXPECT_FALSE(Stored("BOffsetX"));
    EXPECT_FALSE(Stored("BOffsetY"));
    // Until it is set, the back follows the front, and says so.
    EXPECT_EQ(Find<QLabel>("lblPosBackX")->text(), Text("ID_DRUCKPOS3", 0.5));
    EXPECT_EQ(Find<QLabel>("lblPosBackY")->text(), Text("ID_DRUCKPOS5", 1.0));

    Click("rbDruckPosRueckseite");
    Click("BtnDruckPosLeft", 3);
    EXPECT_FLOAT_EQ(StoredValue("BOffsetX"), -1.0f);
    EXPECT_FALSE(Stored("BOffsetY")) << "the back's vertical offset was never moved";
    EXPECT_FLOAT_EQ(StoredValue("FOffsetX"), 0.5f);
    EXPECT_EQ(Find<QLabel>("lblPosBackX")->text(), Text("ID_DRUCKPOS2", 1.0));
    EXPECT_EQ(Find<QLabel>("lblPosX")->text(), Text("ID_DRUCKPOS3", 0.5));

    Click("BtnDruckPosCenter");
    EXPECT_FLOAT_EQ(StoredValue("BOffsetX"), 0.0f);
    EXPECT_FLOAT_EQ(StoredValue("BOffsetY"), 0.0f);
    EXPECT_FLOAT_EQ(StoredValue("FOffsetY"), -1.0f);
    EXPECT_EQ(Find<QLabel>("lblPosBackY")->text(),
              FMaster->GetText(QStringLiteral("ID_DRUCKPOS4")));

    Click("rbDruckPosVorderseite");
    Click("BtnDruckPosDown");
    EXPECT_FLOAT_EQ(StoredValue("FOffsetY"), -0.5f);
    EXPECT_FLOAT_EQ(StoredValue("BOffsetY"), 0.0f);
}

// The back's stored offsets come back with the printer, and a print run takes them for its
// back pass.
TEST_F(PrintPageSides, TheBacksOffsetsComeBackWithThePrinter)
{
    TPrintPosition stored;
    stored.FrontX = 1.0f;
    stored.BackY = 2.5f;
    PrintPosition::Save(FKey, stored);
    ChooseSides(true);
    Click("BtnDruckpositionAnpassen");
    EXPECT_EQ(Find<QLabel>("lblPosBackX")->text(), Text("ID_DRUCKPOS3", 1.0));
    EXPECT_EQ(Find<QLabel>("lblPosBackY")->text(), Text("ID_DRUCKPOS6", 2.5));
    const TPrintPosition &position = Page<TPrintPage>().Position();
    EXPECT_EQ(position, stored);
    EXPECT_EQ(position.BackPass(), (TPassGeometry{1.0f, 2.5f, 1.0f, 1.0f}));
}

struct OffsetTextRow
{
    const char *Name;
    const char *StoredX, *StoredY;
    // The label's text id, and the number it shows (none: the text without a number).
    const char *IdX;
    const char *NumberX;
    const char *IdY;
    const char *NumberY;
};

void PrintTo(const OffsetTextRow &row, std::ostream *os)
{
    *os << row.Name;
}

class PrintPageOffsetTexts : public PrintPageSides,
                             public ::testing::WithParamInterface<OffsetTextRow>
{
};

// The offsets are shown to the precision they hold: the arrows' half millimetres with one
// decimal, a calibrated value with two, and a stored value beyond the limits as the limit it
// prints with.
TEST_P(PrintPageOffsetTexts, ShowWhatThePrintUses)
{
    const OffsetTextRow &row = GetParam();
    const QString section = PrintPosition::SettingsSection(FKey);
    Settings().WriteString(section, QStringLiteral("FOffsetX"), QString::fromLatin1(row.StoredX));
    Settings().WriteString(section, QStringLiteral("FOffsetY"), QString::fromLatin1(row.StoredY));
    ChooseSides(false);
    Click("BtnDruckpositionAnpassen");
    const auto expected = [this](const char *id, const char *number) {
        QString text = FMaster->GetText(QString::fromLatin1(id));
        if (number) {
            const QString shown = QString::fromLatin1(number).replace(
                u'.', QLocale().decimalPoint());
            text.replace(QStringLiteral("%.1f"), shown);
        }
        return text;
    };
    EXPECT_EQ(Find<QLabel>("lblPosX")->text(), expected(row.IdX, row.NumberX));
    EXPECT_EQ(Find<QLabel>("lblPosY")->text(), expected(row.IdY, row.NumberY));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrintPageOffsetTexts,
    ::testing::Values(
        OffsetTextRow{"calibrated_quarter", "0.25", "-0.022", "ID_DRUCKPOS3", "0.25",
                      "ID_DRUCKPOS5", "0.02"},
        OffsetTextRow{"half_millimetres", "1.5", "2", "ID_DRUCKPOS3", "1.5", "ID_DRUCKPOS6",
                      "2.0"},
        OffsetTextRow{"below_a_hundredth_is_none", "-0.75", "0.004", "ID_DRUCKPOS2", "0.75",
                      "ID_DRUCKPOS4", nullptr},
        OffsetTextRow{"beyond_the_limits", "500", "-1e30", "ID_DRUCKPOS3", "20.0",
                      "ID_DRUCKPOS5", "20.0"}),
    [](const auto &info) { return std::string(info.param.Name); });

// A stored scale correction shows below the offsets while the group is open, and its own
// button lifts it for both sides, leaving the offsets as they are.
TEST_F(PrintPageSides, TheScaleInForceIsShownAndCanBeLifted)
{
    TPrintPosition stored;
    stored.FrontX = 1.0f;
    stored.ScaleX = 1.0014f;
    stored.ScaleY = 0.998f;
    PrintPosition::Save(FKey, stored);
    ChooseSides(false);
    Click("BtnDruckpositionAnpassen");
    auto *group = Find<QGroupBox>("gbDruckbereich");
    QLabel *scale = Find<QLabel>("lblMassstab");
    auto *lift = Find<QToolButton>("BtnMassstabZurueck");
    EXPECT_TRUE(scale->isVisible());
    EXPECT_TRUE(lift->isVisible());
    EXPECT_TRUE(group->rect().contains(scale->geometry()));
    EXPECT_EQ(scale->text(), FMaster->FormatText(QStringLiteral("ID_DRUCKMASSSTAB"),
                                                  {100.14, 99.8}));
    EXPECT_GT(scale->geometry().top(), Find<QLabel>("lblPosY")->geometry().bottom());
    // The advert gives way to the row, which it would cover: below the group or not at all.
    QLabel *advert = Find<QLabel>("imgWerbungDrucken");
    if (advert->isVisible())
        EXPECT_GT(advert->geometry().top(), group->geometry().bottom());

    lift->click();
    EXPECT_FLOAT_EQ(StoredValue("FScaleX"), 1.0f);
    EXPECT_FLOAT_EQ(StoredValue("FScaleY"), 1.0f);
    EXPECT_FLOAT_EQ(StoredValue("FOffsetX"), 1.0f);
    EXPECT_EQ(Page<TPrintPage>().Position().FrontPass(), (TPassGeometry{1.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(scale->isVisible());
    EXPECT_FALSE(lift->isVisible());
    EXPECT_EQ(group->height(), 150);

    // Two-sided, the scale's row comes below the back's offsets.
    PrintPosition::Save(FKey, stored);
    ChooseSides(true);
    EXPECT_TRUE(scale->isVisible());
    EXPECT_GT(scale->geometry().top(), Find<QLabel>("lblPosBackY")->geometry().bottom());
    EXPECT_TRUE(group->rect().contains(scale->geometry()));
}

} // namespace
