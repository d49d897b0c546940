// The calibration dialog: readings typed in become the printer's stored position only when the
// user saves, the prints count from where they put the sheet, and readings beyond the scales
// are refused.

#include "localisation/ulocalize.h"
#include "printing/uPrintPosition.h"
#include "settings/uHMRegistry.h"
#include "windows/uLocalizerForm.h"
#include "wizard/FCalibrationDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

const QString Printer = QStringLiteral("Kalibrierdrucker");

struct TPrintCall
{
    TCalibrationPrint What;
    TPrintPosition Position;
};

class CalibrationDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLocalizerUi();
        Localizer().SetUserLocaleProvider([] { return QLocale::c(); });
        Localizer().LoadLanguage(0);
        Settings().Store().clear();
        Settings().Store().sync();
    }

    void Open(const TPrintPosition &position, bool twoSided, bool printerAnswers = true)
    {
        FDialog = std::make_unique<TCalibrationDialog>(
            Printer, position, TBogenlayout(), twoSided,
            [this, printerAnswers](TCalibrationPrint what, const TPrintPosition &at) {
                FPrints.push_back({what, at});
                return printerAnswers;
            });
        FDialog->show();
        QApplication::processEvents();
    }

    template <class T> T *Find(const char *name) const
    {
        T *w = FDialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Set(const char *spin, double value) { Find<QDoubleSpinBox>(spin)->setValue(value); }
    // Types into the field as a user does: all of it replaced, then Enter.
    void Type(const char *spin, const QString &text)
    {
        QDoubleSpinBox *box = Find<QDoubleSpinBox>(spin);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void Click(const char *button)
    {
        QPushButton *b = Find<QPushButton>(button);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
        b->click();
    }
    bool Stored(const char *name) const
    {
        return Settings().ValueExists(PrintPosition::SettingsSection(Printer),
                                      QString::fromLatin1(name));
    }

    std::unique_ptr<TCalibrationDialog> FDialog;
    std::vector<TPrintCall> FPrints;
};

// What is typed in on each step and what the printer's settings hold afterwards, saved or not.
struct ReadingRow
{
    const char *Name;
    bool TwoSided;
    bool Save;
    double FrontX, FrontY;
    int MainX, VernierX, MainY, VernierY;
    // Stored afterwards: the front offsets, and the back's (none: not stored at all).
    std::optional<float> StoredFrontX, StoredFrontY, StoredBackX, StoredBackY;
};

void PrintTo(const ReadingRow &row, std::ostream *os)
{
    *os << row.Name;
}

class CalibrationReadings : public CalibrationDialog, public ::testing::WithParamInterface<ReadingRow>
{
};

// From a stored position of (1, -0.5): the front moves by its readings; the back (read as
// vernier line meeting main line) moves by main - 0.9 vernier, right on its own page for a back
// too far right seen from the front, and up for a back too far down.
TEST_P(CalibrationReadings, StoreOnlyWhenSaved)
{
    const ReadingRow &row = GetParam();
    TPrintPosition start;
    start.FrontX = 1.0f;
    start.FrontY = -0.5f;
    Open(start, row.TwoSided);
    Set("seFrontX", row.FrontX);
    Set("seFrontY", row.FrontY);
    Click("BtnKalibWeiter");
    if (row.TwoSided) {
        ASSERT_EQ(FDialog->Step(), TCalibrationDialog::StepBack);
        Set("seHauptX", row.MainX);
        Set("seNoniusX", row.VernierX);
        Set("seHauptY", row.MainY);
        Set("seNoniusY", row.VernierY);
        Click("BtnKalibWeiter");
    }
    ASSERT_EQ(FDialog->Step(), TCalibrationDialog::StepCheck);
    EXPECT_FALSE(Stored("FOffsetX")) << "nothing is stored before the user saves";
    Click(row.Save ? "BtnKalibSpeichern" : "BtnKalibAbbrechen");
    EXPECT_EQ(FDialog->result(), row.Save ? QDialog::Accepted : QDialog::Rejected);

    EXPECT_EQ(Stored("FOffsetX"), row.StoredFrontX.has_value());
    EXPECT_EQ(Stored("BOffsetX"), row.StoredBackX.has_value());
    EXPECT_EQ(Stored("BOffsetY"), row.StoredBackY.has_value());
    EXPECT_FALSE(Stored("FScaleX"));
    const TPrintPosition stored = PrintPosition::Load(Printer);
    if (row.StoredFrontX) {
        EXPECT_FLOAT_EQ(stored.FrontX, *row.StoredFrontX);
        EXPECT_FLOAT_EQ(stored.FrontY, *row.StoredFrontY);
    }
    if (row.StoredBackX) {
        EXPECT_NEAR(*stored.BackX, *row.StoredBackX, 1e-5);
        EXPECT_NEAR(*stored.BackY, *row.StoredBackY, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CalibrationReadings,
    ::testing::Values(
        ReadingRow{"OneSidedSaved", false, true, 1.5, -0.75, 0, 0, 0, 0, 2.5f, -1.25f, {}, {}},
        ReadingRow{"OneSidedCancelled", false, false, 1.5, -0.75, 0, 0, 0, 0, {}, {}, {}, {}},
        ReadingRow{"TwoSidedSaved", true, true, -0.25, 0.5, 2, 2, -1, -3, 0.75f, 0.0f, 0.95f,
                   -1.7f},
        ReadingRow{"TwoSidedCancelled", true, false, -0.25, 0.5, 2, 2, -1, -3, {}, {}, {}, {}},
        // A registered back that was never set apart keeps following the front.
        ReadingRow{"BackOnTheFront", true, true, 0.5, 0.0, 0, 0, 0, 0, 1.5f, -0.5f, {}, {}}),
    [](const auto &info) { return std::string(info.param.Name); });

// The readings at the opposite corner measure the printer's scale: an error beyond 0.1 % that
// the readings can show is offered for correction, and stored only when the user takes it.
TEST_F(CalibrationDialog, ScaleCorrectionIsOfferedForAnErrorTheReadingsCanShow)
{
    // The corners lie 180 mm apart across the sheet and 275 mm down it: a quarter millimetre
    // is 0.14 % across and 0.09 % down, but one tick is all two readings to the tick can tell.
    const struct
    {
        double OppositeX, OppositeY;
        bool Offered;
    } rows[] = {{0.0, 0.0, false},   {0.0, -0.25, false}, {-0.25, 0.0, false},
                {-0.3, 0.0, true},   {-0.5, 0.0, true},   {-1.0, 0.0, true}};
    for (const auto &row : rows) {
        Settings().Store().clear();
        Open(TPrintPosition(), false);
        Find<QCheckBox>("cbGegenueber")->setChecked(true);
        Type("seGegenueberX", QString::number(row.OppositeX));
        Type("seGegenueberY", QString::number(row.OppositeY));
        QCheckBox *scale = Find<QCheckBox>("cbMassstab");
        EXPECT_EQ(scale->isVisible(), row.Offered) << row.OppositeX;
        EXPECT_TRUE(Find<QLabel>("lblFrontErgebnis")->text().contains(QStringLiteral("Maßstabsfehler")))
            << row.OppositeX;
        if (row.Offered)
            scale->setChecked(true);
        Click("BtnKalibWeiter");
        Click("BtnKalibSpeichern");
        EXPECT_EQ(Stored("FScaleX"), row.Offered) << row.OppositeX;
        // A print 1 mm too large over 180 mm is scaled down by as much.
        if (row.OppositeX == -1.0) {
            EXPECT_NEAR(PrintPosition::Load(Printer).ScaleX, 1.0 / (1.0 + 1.0 / 180.0), 1e-4);
        }
    }
}

// Ticking the opposite corner reports no scale from its untouched zeros: only once both of its
// readings were entered (a zero typed counts) is the scale measured.
TEST_F(CalibrationDialog, TheOppositeCornerReportsNothingUntilItsReadingsAreEntered)
{
    Open(TPrintPosition(), false);
    Set("seFrontX", 0.5);
    Set("seGegenueberX", 0.5);
    Find<QCheckBox>("cbGegenueber")->setChecked(true);
    QLabel *result = Find<QLabel>("lblFrontErgebnis");
    const QString pending = TCalibrationDialog::Texts().Text("OppositePending");
    const auto reported = [&] { return result->text().contains(QStringLiteral("Maßstabsfehler")); };
    EXPECT_TRUE(result->text().contains(pending));
    EXPECT_FALSE(reported());
    EXPECT_EQ(Find<QDoubleSpinBox>("seGegenueberX")->value(), 0.0) << "ticked anew, from zero";
    EXPECT_FALSE(Find<QCheckBox>("cbMassstab")->isVisible());
    Type("seGegenueberX", QStringLiteral("0"));
    EXPECT_FALSE(reported());
    EXPECT_FALSE(Find<QCheckBox>("cbMassstab")->isVisible()) << "one reading is no scale";
    Type("seGegenueberY", QStringLiteral("0"));
    EXPECT_TRUE(reported());
    EXPECT_FALSE(result->text().contains(pending));
    // 0.5 mm apart across: offered.
    EXPECT_TRUE(Find<QCheckBox>("cbMassstab")->isVisible());
}

// Under a German locale a reading is taken with either decimal mark; a value between the fine
// scale's steps goes to the nearest one, and the field shows what is calculated with.
TEST_F(CalibrationDialog, ReadingsTakeEitherDecimalMarkAndShowWhatIsUsed)
{
    const struct
    {
        const char *Typed;
        double Value;
        const char *Shown;
    } rows[] = {{"1.25", 1.25, "1,25 mm"}, {"1,25", 1.25, "1,25 mm"}, {"1,3", 1.3, "1,30 mm"},
                {"1.33", 1.35, "1,35 mm"}, {"-0.4", -0.4, "-0,40 mm"}, {"0,02", 0.0, "0,00 mm"}};
    TPrintPosition start;
    start.FrontX = 2.0f;
    Open(start, false);
    QDoubleSpinBox *x = Find<QDoubleSpinBox>("seFrontX");
    x->setLocale(QLocale(QLocale::German, QLocale::Germany));
    for (const auto &row : rows) {
        Type("seFrontX", QString::fromLatin1(row.Typed));
        EXPECT_NEAR(x->value(), row.Value, 1e-9) << row.Typed;
        EXPECT_EQ(x->text(), QString::fromLatin1(row.Shown)) << row.Typed;
        EXPECT_NEAR(FDialog->Position().FrontX, 2.0 + row.Value, 1e-5) << row.Typed;
    }
}

// A result beyond the offsets' reach stops at it, and the dialog says so and what to do.
TEST_F(CalibrationDialog, AResultBeyondTheLimitSaysToMoveThePaperGuide)
{
    TPrintPosition start;
    start.FrontX = 18.0f;
    Open(start, true);
    const QString limited = TCalibrationDialog::Texts().Format(
        "Limited", {double(PrintPosition::MaxOffset), 1.5});
    QLabel *front = Find<QLabel>("lblFrontErgebnis");
    Set("seFrontX", 2.0);
    EXPECT_FALSE(front->text().contains(limited.left(20)));
    Set("seFrontX", 3.5);
    EXPECT_TRUE(front->text().contains(limited)) << front->text().toStdString();
    EXPECT_FLOAT_EQ(FDialog->Position().FrontX, 20.0f);

    // The back, moved from the front's 20 mm by another 1.5.
    Click("BtnKalibWeiter");
    Set("seHauptX", 3);
    Set("seNoniusX", 0);
    QLabel *back = Find<QLabel>("lblBackErgebnis");
    EXPECT_TRUE(back->text().contains(TCalibrationDialog::Texts().Format(
        "Limited", {double(PrintPosition::MaxOffset), 3.0})))
        << back->text().toStdString();
    Click("BtnKalibWeiter");
    Click("BtnKalibSpeichern");
    EXPECT_FLOAT_EQ(PrintPosition::Load(Printer).FrontX, 20.0f);
    EXPECT_FLOAT_EQ(*PrintPosition::Load(Printer).BackX, 20.0f);
}

// A reading one step beyond the end of its scale says the line did not cross the scale: the
// dialog tells the user to move the print first and lets nothing be stored.
TEST_F(CalibrationDialog, ReadingsBeyondTheScalesAreRefused)
{
    Open(TPrintPosition(), true);
    QDoubleSpinBox *x = Find<QDoubleSpinBox>("seFrontX");
    x->setValue(x->maximum());
    EXPECT_EQ(x->text(), QStringLiteral("> 5 mm"));
    const QString outside = TCalibrationDialog::Texts().Text("Outside");
    EXPECT_TRUE(Find<QLabel>("lblFrontErgebnis")->text().contains(outside));
    EXPECT_FALSE(Find<QPushButton>("BtnKalibWeiter")->isEnabled());
    x->setValue(-5.0);
    EXPECT_TRUE(Find<QPushButton>("BtnKalibWeiter")->isEnabled());
    Click("BtnKalibWeiter");

    // A vernier whose zero lies beyond what the main scale can take.
    QDoubleSpinBox *main = Find<QDoubleSpinBox>("seHauptY");
    main->setValue(main->minimum());
    EXPECT_EQ(main->text(), QStringLiteral("< -13"));
    EXPECT_TRUE(Find<QLabel>("lblBackErgebnis")->text().contains(outside));
    EXPECT_FALSE(Find<QPushButton>("BtnKalibWeiter")->isEnabled());
    EXPECT_FALSE(FDialog->ReadingsUsable());
}

// Every print goes out with the position found so far, and what is read on it counts from
// there: a check print after a correction must not add the correction twice. A print that did
// not happen changes nothing.
TEST_F(CalibrationDialog, ReadingsCountFromThePositionTheSheetWasPrintedWith)
{
    Open(TPrintPosition(), true);
    Click("BtnSkalenDrucken");
    Set("seFrontX", 1.0);
    Click("BtnSkalenDrucken");
    ASSERT_EQ(FPrints.size(), 2u);
    EXPECT_EQ(FPrints[0].What, TCalibrationPrint::ReadingScales);
    EXPECT_FLOAT_EQ(FPrints[0].Position.FrontX, 0.0f);
    EXPECT_FLOAT_EQ(FPrints[1].Position.FrontX, 1.0f);
    EXPECT_EQ(Find<QDoubleSpinBox>("seFrontX")->value(), 0.0);
    EXPECT_FLOAT_EQ(FDialog->Position().FrontX, 1.0f);
    Set("seFrontX", 0.25);
    EXPECT_FLOAT_EQ(FDialog->Position().FrontX, 1.25f);

    Click("BtnKalibWeiter");
    Set("seHauptX", 1);
    Click("BtnPasserDrucken");
    ASSERT_EQ(FPrints.size(), 3u);
    EXPECT_EQ(FPrints[2].What, TCalibrationPrint::Registration);
    EXPECT_FLOAT_EQ(FPrints[2].Position.FrontX, 1.25f);
    EXPECT_FLOAT_EQ(FPrints[2].Position.BackOffsetX(), 2.25f);
    EXPECT_FLOAT_EQ(FDialog->Position().BackOffsetX(), 2.25f);
    EXPECT_FLOAT_EQ(FDialog->Position().FrontX, 1.25f);

    Click("BtnKalibWeiter");
    Click("BtnPruefSkalen");
    Click("BtnPruefPasser");
    ASSERT_EQ(FPrints.size(), 5u);
    EXPECT_EQ(FPrints[3].What, TCalibrationPrint::ReadingScales);
    EXPECT_EQ(FPrints[4].What, TCalibrationPrint::Registration);
    EXPECT_EQ(FPrints[4].Position, FDialog->Position());
}

TEST_F(CalibrationDialog, APrintThatDidNotHappenKeepsTheReadings)
{
    Open(TPrintPosition(), false, false);
    Set("seFrontX", 1.0);
    Click("BtnSkalenDrucken");
    EXPECT_EQ(Find<QDoubleSpinBox>("seFrontX")->value(), 1.0);
    EXPECT_FLOAT_EQ(FDialog->Position().FrontX, 1.0f);
}

// One-sided cards have no back to register: the dialog goes from the front to the check print
// and has no registration print to offer.
TEST_F(CalibrationDialog, OneSidedCardsSkipTheBack)
{
    Open(TPrintPosition(), false);
    EXPECT_TRUE(Find<QLabel>("lblSchritt")->text().contains(QStringLiteral("1 von 2")));
    Click("BtnKalibWeiter");
    EXPECT_EQ(FDialog->Step(), TCalibrationDialog::StepCheck);
    EXPECT_TRUE(Find<QLabel>("lblSchritt")->text().contains(QStringLiteral("2 von 2")));
    EXPECT_FALSE(Find<QPushButton>("BtnPruefPasser")->isVisible());
    Click("BtnKalibZurueck");
    EXPECT_EQ(FDialog->Step(), TCalibrationDialog::StepFront);
}

} // namespace
