#pragma once

#include "wizard/pages/uWizardPage.h"

class QGroupBox;
class QRadioButton;

// The card-type page: a standard or a folded card, printed on one side or on both. What a
// choice changes beyond the card (the back page, the layout list) is the window's part.
class TCardTypePage : public TWizardPage
{
    Q_OBJECT

public:
    explicit TCardTypePage(TWizardContext &context);

    // Checks the buttons of the card's kind and sides; no click handler runs.
    void UpdateControls() override;
    QList<QWidget *> TabOrder() const override;

signals:
    // A click chose the card kind: 0 standard, 1 folded.
    void KindChosen(quint8 kind);
    // A click chose printing on one side or on both.
    void SidesChosen(bool twoSided);

private:
    void rbStandardkarteClick();
    void rbKlappvisitenkarteClick();
    void rbEinseitigClick();
    void rbBeidseitigClick();

    QGroupBox *GroupBox3 = nullptr, *GroupBox5 = nullptr;
    QRadioButton *rbStandardkarte = nullptr, *rbKlappvisitenkarte = nullptr, *rbEinseitig = nullptr,
                 *rbBeidseitig = nullptr;
};
