#pragma once

#include "wizard/pages/uDataPage.h"

class QComboBox;
class QToolButton;

// The own-data page: title, name, profession, address and phone lines of the front, the extra
// text inside a folded card, and the front logo. Below them the contacts: a contact taken from
// a vCard into the fields, a list of people for a team's cards, and with a list the person the
// fields (and the preview) show, chosen by name or stepped through.
class TOwnDataPage : public TDataPage
{
    Q_OBJECT

public:
    explicit TOwnDataPage(TWizardContext &context);

    void Activated() override;
    void UpdateControls() override;
    void Arrange() override;
    void TextsApplied() override;
    void StoreTexts(TDocument &document) const override;
    QList<QWidget *> TabOrder() const override;
    void FocusTitle();

    void BtnFirmenlogoClick();
    void BtnEntfernenClick();

    // "Aus vCard übernehmen…", "Personenliste…" and the list's removal (also the File menu's).
    void BtnVCardUebernehmenClick();
    void BtnPersonenlisteClick();
    void BtnPersonenlisteEntfernenClick();
    // Shows the card's list: the chooser with the current person, or nothing without a list.
    // The fields are filled again when the card shows another person than they do.
    void ShowPeople();

signals:
    // The card's own data or its list changed by a command of the page, or it shows another
    // person: the window fills the controls again.
    void PeopleChanged();

private:
    QGroupBox *gbPersDaten = nullptr, *gbExtraText = nullptr;
    QLineEdit *edTitel = nullptr, *edName = nullptr;
    QPlainTextEdit *meBeruf = nullptr, *meAdresse = nullptr, *meTele = nullptr,
                   *meExtraText = nullptr;
    TLogoGroup FLogo;

    void CreateContactsGroup();
    // Places the chooser's row for the captions and the count it shows.
    void LayoutPersonRow();
    void ShowPerson(int index);
    void FillPersonFields();

    QGroupBox *gbKontakte = nullptr;
    QPushButton *BtnVCardUebernehmen = nullptr, *BtnPersonenliste = nullptr;
    QLabel *lblPersonNr = nullptr;
    QComboBox *cbPerson = nullptr;
    QToolButton *BtnVorigePerson = nullptr, *BtnNaechstePerson = nullptr,
                *BtnPersonenlisteEntfernen = nullptr;
    // The person whose data the fields show; -1 without a list.
    int FShownPerson = -1;
};
