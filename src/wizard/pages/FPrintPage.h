#pragma once

#include "wizard/pages/uWizardPage.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
struct TPrintPosition;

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
    void TextsApplied() override;
    QList<QWidget *> TabOrder() const override;

    // The installed printers and the PDF file entry, the current printer selected.
    void FillPrinterList();
    void PrintCards();
    // Whether a print run is under way (from the first question's OK to its end).
    bool IsPrinting() const { return FPrinting; }

    float OffsetX() const { return FOffsetX; }
    float OffsetY() const { return FOffsetY; }
    // Shows offsets as the current ones (not stored).
    void SetOffsets(float x, float y);

    void cbDruckerChange();
    void BtnEigenschaftenClick();

signals:
    // A print run switched the wizard's controls off (false) or on again (true); the window
    // does its part of them.
    void ControlsEnabled(bool enabled);

private:
    void ShowPrinterInfo();
    void ShowOffsetLabels();
    void ApplyPrintPageTexts();
    void LoadPrintOffsets();
    void SavePrintOffsets();
    void seAnzahlChange();
    void EnableControls(bool enabled);
    void RunPrintCards(int sheets);
    TPrintPosition OffsetPosition() const;
    void ShowPrintError(const QString &message);
    void BtnTestseiteDruckenClick();
    void BtnDruckpositionAnpassenClick();
    void ChangeOffsets(float dx, float dy);
    void BtnDruckPosUpClick();
    void BtnDruckPosDownClick();
    void BtnDruckPosLeftClick();
    void BtnDruckPosRightClick();
    void BtnDruckPosCenterClick();

    QGroupBox *gbDrucker = nullptr, *GroupBox1 = nullptr, *gbDruckbereich = nullptr;
    QComboBox *cbDrucker = nullptr;
    QPushButton *BtnEigenschaften = nullptr, *BtnTestseiteDrucken = nullptr,
                *BtnDruckpositionAnpassen = nullptr;
    QLabel *Label3 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label8 = nullptr, *lblOrt = nullptr, *lblKommentar = nullptr,
           *labAnzahl = nullptr, *lblPosX = nullptr, *lblPosY = nullptr;
    // Shown in place of the printer's location and comment when no printer is installed.
    QLabel *lblKeinDrucker = nullptr;
    QSpinBox *seAnzahl = nullptr;
    QToolButton *BtnDruckPosUp = nullptr, *BtnDruckPosDown = nullptr, *BtnDruckPosLeft = nullptr,
                *BtnDruckPosRight = nullptr, *BtnDruckPosCenter = nullptr;

    float FOffsetX = 0.0f;
    float FOffsetY = 0.0f;
    bool FPrinting = false;
};
