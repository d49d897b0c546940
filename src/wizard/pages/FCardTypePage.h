#pragma once

#include "model/uBogenlayout.h"
#include "wizard/pages/uWizardPage.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The card-type page: a standard or a folded card, printed on one side or on both, and the card
// stock it is printed on. What a choice changes beyond the card (the back page, the layout
// list) is the window's part.
class TCardTypePage : public TWizardPage
{
    Q_OBJECT

public:
    explicit TCardTypePage(TWizardContext &context);

    // Checks the buttons of the card's kind and sides; no click handler runs.
    void UpdateControls() override;
    void TextsApplied() override;
    QList<QWidget *> TabOrder() const override;

signals:
    // A click chose the card kind: 0 standard, 1 folded.
    void KindChosen(quint8 kind);
    // A click chose printing on one side or on both.
    void SidesChosen(bool twoSided);
    // The sheet dialog was left with OK: the card is to be printed on this stock.
    void SheetChosen(const TBogenlayout &sheet);

private:
    void rbStandardkarteClick();
    void rbKlappvisitenkarteClick();
    void rbEinseitigClick();
    void rbBeidseitigClick();
    void BtnKartenbogenClick();
    // The current sheet's name and summary, the button below them.
    void ShowSheet();

    QGroupBox *GroupBox3 = nullptr, *GroupBox5 = nullptr, *gbKartenbogen = nullptr;
    QLabel *lblKartenbogen = nullptr;
    QPushButton *BtnKartenbogen = nullptr;
    QRadioButton *rbStandardkarte = nullptr, *rbKlappvisitenkarte = nullptr, *rbEinseitig = nullptr,
                 *rbBeidseitig = nullptr;
};
