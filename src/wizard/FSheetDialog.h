#pragma once

// The card stock the cards are printed on: a built-in sheet, a sheet the user stored, or the
// user's own sheet as a ruler on the empty sheet measures it. A picture names the distances,
// a drawing shows the sheet as typed, and a sheet whose cards overlap or leave the paper
// cannot be taken. Stored sheets are kept in the settings by a name the user gives.

#include "model/uBogenlayout.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TSheetDrawing;
struct TTextTable;

class TSheetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TSheetDialog(const TBogenlayout &current, QWidget *parent = nullptr);

    // The texts of the dialog and of the pages' sheet controls, in a section of their own.
    static const TTextTable &Texts();
    // One line for the user: paper, slots and card size ("A4, 2 × 5 Karten zu 85 × 55 mm").
    static QString Summary(const TBogenlayout &sheet);
    // The sheet the user chose, when the dialog is opened over parent and left with OK.
    static std::optional<TBogenlayout> Choose(const TBogenlayout &current, QWidget *parent);

    // The sheet as the fields describe it, when it can be printed on.
    std::optional<TBogenlayout> Sheet() const;
    // Why the sheet as typed cannot be taken; empty when it can.
    QString Problem() const { return FProblem; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void ApplyTexts();
    void FillSheetList(const QString &select);
    void SheetChosen();
    void FillFields(const TBogenlayout &sheet);
    void PaperChosen();
    // Reads the fields, shows the sheet and its problem; the choice in the list turns into the
    // user's own sheet once the fields describe another.
    void Recalculate();
    void FieldEdited();
    void StoreClicked();
    // The sheet of the list's entry, by default the current one (nothing for the user's own).
    std::optional<TBogenlayout> ListedSheet(int index = -1) const;
    QString LengthText(float mm) const;

    TBogenlayout FInitial;
    // The fields read as a sheet, also when it cannot be printed on (for the drawing).
    std::optional<TBogenlayout> FTyped;
    QString FProblem;
    bool FFilling = false;

    QLabel *lblBogenwahl = nullptr, *lblPapier = nullptr, *lblKartenbreite = nullptr,
           *lblKartenhoehe = nullptr, *lblSpalten = nullptr, *lblZeilen = nullptr,
           *lblRandLinks = nullptr, *lblRandOben = nullptr, *lblAbstandX = nullptr,
           *lblAbstandY = nullptr, *lblLaengen = nullptr, *lblBogenProblem = nullptr,
           *lblBogenName = nullptr, *lblMasseBild = nullptr, *lblBogenBild = nullptr;
    QComboBox *cbBogenwahl = nullptr, *cbPapier = nullptr;
    QLineEdit *edPapierBreite = nullptr, *edPapierHoehe = nullptr, *edKartenbreite = nullptr,
              *edKartenhoehe = nullptr, *edRandLinks = nullptr, *edRandOben = nullptr,
              *edAbstandX = nullptr, *edAbstandY = nullptr, *edBogenName = nullptr;
    QSpinBox *seSpalten = nullptr, *seZeilen = nullptr;
    QCheckBox *cbKlappkarten = nullptr;
    QGroupBox *gbMasse = nullptr;
    QWidget *imgMasse = nullptr;
    TSheetDrawing *imgBogen = nullptr;
    QPushButton *BtnBogenSpeichern = nullptr, *BtnBogenOK = nullptr, *BtnBogenAbbrechen = nullptr;
};
