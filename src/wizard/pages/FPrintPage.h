#pragma once

#include "printing/uPrintJob.h"
#include "printing/uPrintPosition.h"
#include "wizard/FCalibrationDialog.h"
#include "wizard/pages/uWizardPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QRadioButton;
class QToolButton;

// The print page: the printer, the number of sheets and the print position, the test page and
// the print run. The run's rules are the print job's; the page asks the user's questions,
// waits before the back pass and reports errors.
class TPrintPage : public TWizardPage
{
    Q_OBJECT

public:
    explicit TPrintPage(TWizardContext &context);

    // The pause between the front and the back pass, in milliseconds.
    static constexpr int BackPassPauseMs = 3000;

    void Activated() override;
    void UpdateControls() override;
    void TextsApplied() override;
    QList<QWidget *> TabOrder() const override;

    // The installed printers and the PDF file entry, the current printer selected.
    void FillPrinterList();
    void PrintCards();
    // Whether a print run is under way (from the first question's OK to its end).
    bool IsPrinting() const { return FPrinting; }

    float OffsetX() const { return FPosition.FrontX; }
    float OffsetY() const { return FPosition.FrontY; }
    // Shows front offsets as the current ones (not stored).
    void SetOffsets(float x, float y);
    // The current printer's position: the front's and the back's offsets and the scale.
    const TPrintPosition &Position() const { return FPosition; }
    // The card is printed on both sides, or on one: the back's offsets, the switch of the side
    // the arrows move and automatic two-sided printing show only for two-sided cards.
    void ShowSides(bool twoSided);

    void cbDruckerChange();
    void BtnEigenschaftenClick();

    // With the card's list of people: the cards each person gets (see
    // TPrintOptions::CardsPerPerson) and the sheets the list then needs.
    int CardsPerPerson() const;
    int SheetsForList() const;

signals:
    // A print run switched the wizard's controls off (false) or on again (true); the window
    // does its part of them.
    void ControlsEnabled(bool enabled);
    // The sheet dialog was left with OK: the card is to be printed on this stock.
    void SheetChosen(const TBogenlayout &sheet);

private:
    void ShowPrinterInfo();
    void ShowOffsetLabels();
    void ApplyPrintPageTexts();
    void LoadPrintOffsets();
    void SavePrintOffsets();
    void seAnzahlChange();
    void BtnKartenbogenDruckenClick();
    void EnableControls(bool enabled);
    void RunPrintCards(int sheets);
    void ShowPrintError(const QString &message);
    void BtnTestseiteDruckenClick();
    void BtnDruckpositionAnpassenClick();
    void ChangeOffsets(float dx, float dy);
    void BtnDruckPosUpClick();
    void BtnDruckPosDownClick();
    void BtnDruckPosLeftClick();
    void BtnDruckPosRightClick();
    void BtnDruckPosCenterClick();
    void BtnMassstabZurueckClick();
    void BtnKalibrierenClick();
    // The position group's height and which of its controls show: collapsed, open for the
    // front, or open for both sides.
    void LayoutPositionGroup();
    // Whether the arrows move the back's offsets.
    bool MovesBack() const;
    // Automatic two-sided printing: offered where the queue can, chosen for this run.
    void UpdateDuplexBox();
    bool DuplexRun() const;
    bool QueueTurnsSheets() const;
    void RunDuplex(int sheets);
    // Sends a calibration print for the dialog over parent (see TCalibrationPrinter).
    bool PrintCalibration(QWidget *parent, TCalibrationPrint what, const TPrintPosition &position);
    // The cards per person of a team, shown with a list only; the number of sheets is then the
    // list's.
    void CreatePeopleGroup();
    void ShowPeople();
    void LayoutPeopleGroup();
    void ApplyPeopleTexts();
    // What the run prints: the sheets, the position and the cards per person.
    TPrintOptions RunOptions(int sheets) const;

    QGroupBox *gbDrucker = nullptr, *GroupBox1 = nullptr, *gbDruckbereich = nullptr;
    QComboBox *cbDrucker = nullptr;
    QPushButton *BtnEigenschaften = nullptr, *BtnTestseiteDrucken = nullptr,
                *BtnDruckpositionAnpassen = nullptr, *BtnKalibrieren = nullptr,
                *BtnKartenbogenDrucken = nullptr;
    // The back's offsets, in the same words as the front's.
    QLabel *lblPosBackX = nullptr, *lblPosBackY = nullptr;
    // Which side the arrows move.
    QRadioButton *rbDruckPosVorderseite = nullptr, *rbDruckPosRueckseite = nullptr;
    // One job through the duplex unit instead of two passes with the stack turned by hand. It
    // is not stored: whether the stock in the tray goes through the duplex unit is a question
    // of the run (plain paper for a test, card stock for the cards), and a duplex unit that
    // jams on card stock costs a sheet.
    QCheckBox *cbBeidseitigAutomatisch = nullptr;
    QLabel *Label3 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label8 = nullptr, *lblOrt = nullptr, *lblKommentar = nullptr,
           *labAnzahl = nullptr, *lblPosX = nullptr, *lblPosY = nullptr;
    // Shown in place of the printer's location and comment when no printer is installed.
    QLabel *lblKeinDrucker = nullptr;
    QSpinBox *seAnzahl = nullptr;
    QToolButton *BtnDruckPosUp = nullptr, *BtnDruckPosDown = nullptr, *BtnDruckPosLeft = nullptr,
                *BtnDruckPosRight = nullptr, *BtnDruckPosCenter = nullptr;
    // The scale correction in force (shown while there is one) and the button that lifts it.
    QLabel *lblMassstab = nullptr;
    QToolButton *BtnMassstabZurueck = nullptr;

    QGroupBox *gbKartenJePerson = nullptr;
    QLabel *laKartenJePerson = nullptr;
    // A whole sheet, one card, or the number of the spin box.
    QComboBox *cbKartenJePerson = nullptr;
    QSpinBox *seKartenJePerson = nullptr;
    // The number of sheets the user chose, kept while a list sets it.
    int FOwnSheets = 1;
    bool FPeopleShown = false;

    TPrintPosition FPosition;
    bool FTwoSided = false;
    // The queue the duplex question was last answered for, and its answer.
    mutable QString FDuplexAskedFor;
    mutable bool FDuplexSupported = false;
    bool FExpanded = false;
    bool FPrinting = false;
};
