#pragma once

// The guided calibration of the current printer: the user prints sheets with reading scales,
// reads them against the light and types what they show; the dialog turns the readings into
// the printer's stored print position (uCalibration.h). Steps: the front's position (with an
// optional scale correction), for two-sided cards the back's registration, and a check print.
// Nothing is stored until the user saves on the last step.

#include "model/uBogenlayout.h"
#include "printing/uPrintPosition.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QStackedWidget;
struct TTextTable;

// What the dialog asks the printer for.
enum class TCalibrationPrint
{
    // One plain sheet with the reading scales, printed as the front pass would.
    ReadingScales,
    // The two-pass registration print on one sheet of card stock.
    Registration
};

// Sends a calibration print with the given position to the current printer, asking the user
// what a run asks; false when nothing was printed (cancelled, or an error that it reported).
using TCalibrationPrinter = std::function<bool(TCalibrationPrint what, const TPrintPosition &)>;

class TCalibrationDialog : public QDialog
{
    Q_OBJECT

public:
    enum TStep
    {
        StepFront,
        StepBack,
        StepCheck
    };

    TCalibrationDialog(const QString &printerKey, const TPrintPosition &position,
                       const TBogenlayout &sheet, bool twoSided, TCalibrationPrinter printer,
                       QWidget *parent = nullptr);
    ~TCalibrationDialog() override;

    // The texts of the dialog, in a section of their own.
    static const TTextTable &Texts();

    TStep Step() const { return FStep; }
    // The position the readings give so far (what saving stores).
    TPrintPosition Position() const;
    // Whether the readings can be used (none lies beyond its scale).
    bool ReadingsUsable() const;

private:
    void BuildFrontStep();
    void BuildBackStep();
    void BuildCheckStep();
    void ApplyTexts();
    void ShowStep(TStep step);
    void Recalculate();
    void PrintReadingScales();
    void PrintRegistration();
    void Save();
    void FitHeight();
    QString OffsetsText(const char *key, float x, float y) const;
    // That an offset stopped at its limit, how far the print then lies off, and what to do.
    QString LimitedText(float unreached) const;

    QString FPrinterKey;
    TBogenlayout FSheet;
    bool FTwoSided;
    TCalibrationPrinter FPrinter;
    TStep FStep = StepFront;
    // The positions the sheets being read were printed with.
    TPrintPosition FScalesPrinted;
    std::optional<TPrintPosition> FRegistrationPrinted;
    // The results of the steps.
    TPrintPosition FFront;
    std::optional<TPrintPosition> FScaled;
    TPrintPosition FResult;
    bool FFrontUsable = true;
    bool FBackUsable = true;

    QStackedWidget *pcKalibrierung = nullptr;
    QLabel *lblSchritt = nullptr;
    // Front position.
    QLabel *imgKalibVorderseite = nullptr, *lblKalibVorderseite = nullptr,
           *lblObenLinks = nullptr, *lblUntenRechts = nullptr, *lblWaagrecht = nullptr,
           *lblSenkrecht = nullptr, *lblFrontErgebnis = nullptr, *lblFeinskala = nullptr;
    QPushButton *BtnSkalenDrucken = nullptr;
    QDoubleSpinBox *seFrontX = nullptr, *seFrontY = nullptr, *seGegenueberX = nullptr,
                   *seGegenueberY = nullptr;
    QCheckBox *cbGegenueber = nullptr, *cbMassstab = nullptr;
    // Back registration.
    QLabel *imgKalibRueckseite = nullptr, *lblKalibRueckseite = nullptr,
           *lblHauptlinie = nullptr, *lblNoniuslinie = nullptr, *lblPasserX = nullptr,
           *lblPasserY = nullptr, *lblBackErgebnis = nullptr;
    QPushButton *BtnPasserDrucken = nullptr;
    QDoubleSpinBox *seHauptX = nullptr, *seNoniusX = nullptr, *seHauptY = nullptr,
                   *seNoniusY = nullptr;
    // Check print.
    QLabel *imgKalibPruefen = nullptr, *lblKalibPruefen = nullptr, *lblPruefErgebnis = nullptr;
    QPushButton *BtnPruefSkalen = nullptr, *BtnPruefPasser = nullptr;
    // The buttons along the foot.
    QPushButton *BtnKalibZurueck = nullptr, *BtnKalibWeiter = nullptr,
                *BtnKalibSpeichern = nullptr, *BtnKalibAbbrechen = nullptr;
};
