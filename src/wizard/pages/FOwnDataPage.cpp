/*
 * Builds the page for the card's front data: title, name, profession, address and contact fields,
 * the inside text of a folded card, the front logo with its QR-code option, and a contacts group
 * for importing a vCard or a list of people. When the document holds a people list, a row appears
 * under the contact buttons with a chooser, previous and next arrows, a count and a remove button.
 * ShowPeople keeps that row, the chooser's entries and the group's height in line with the
 * document. Switching person makes it the document's current person and refills the fields.
 * Imports, removal and switches emit PeopleChanged for the window.
 */
#include "wizard/pages/FOwnDataPage.h"

#include "images/uWerbung.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "wizard/uCaptionFit.h"
#include "wizard/uPeopleCommands.h"
#include "wizard/uPeopleDialogs.h"
#include "wizard/uQRCodeOption.h"
#include "wizard/uTeamTexts.h"
#include "wizard/uWizardControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace {
// The contacts group: its row of buttons, and with a list the chooser's row under it.
constexpr int ContactsMargin = 8;
constexpr int ContactsButtonsTop = 20;
constexpr int ContactsChooserTop = 53;
// The group is 53 high without a list and 84 with one, which leaves room under the buttons for the
// 22-pixel chooser row at top 53.
constexpr int ContactsHeight = 53;
constexpr int ContactsHeightWithList = 84;
constexpr int ContactsGap = 4;
constexpr int ContactsButtonGap = 7;
constexpr int ArrowSize = 22;
} // namespace

TOwnDataPage::TOwnDataPage(TWizardContext &context)
    : TDataPage(context, "tsEigeneDaten", "panEigeneDaten")
{
    gbPersDaten =
        AddGroup("gbPersDaten", QStringLiteral("Persönliche Daten - Vorderseite"), 12, 259);
    edTitel = AddEdit(gbPersDaten, "Label10", QStringLiteral("&Titel:"), "edTitel", 20);
    edName = AddEdit(gbPersDaten, "laName", QStringLiteral("&Name:"), "edName", 46);
    meBeruf =
        AddMemo(gbPersDaten, "laBeruf", QStringLiteral("&Berufsbezeichnung:"), "meBeruf", 72, 46, 3);
    meAdresse =
        AddMemo(gbPersDaten, "laAdresse", QStringLiteral("&Adresse:"), "meAdresse", 122, 58, 6);
    meTele = AddMemo(gbPersDaten, "laTele", QStringLiteral("Telefon/Fax/E-&Mail:"), "meTele", 184,
                     66, 10);
    gbExtraText = AddExtraTextGroup("gbExtraText", "Label7", "meExtraText", 279, &meExtraText);
    FLogo = AddLogoGroup(
        {"gbFirmendaten", "Label9", "Firmenlogo:", "lblLogo", "BtnFirmenlogo", "BtnEntfernen"},
        375);
    connect(FLogo.Insert, &QPushButton::clicked, this, &TOwnDataPage::BtnFirmenlogoClick);
    connect(FLogo.Remove, &QPushButton::clicked, this, &TOwnDataPage::BtnEntfernenClick);
    AddQRCodeOption(FLogo, "chQRCodeVorderseite", "lblQRCodeVorderseite", 0);
    CreateContactsGroup();
    AddAdvert("imgWerbung");
}

// Below the logo, so that the card's own fields keep their places: a card of one person sees
// the page as it always was, with two more buttons at its foot.
void TOwnDataPage::CreateContactsGroup()
{
    // Arrange stacks it below the logo group.
    gbKontakte = AddGroup("gbKontakte", TeamTexts::Text("ID_KONTAKTE"), 0, ContactsHeight);
    // The two buttons share the inner width, and the second is placed from the right so its edge
    // meets the right margin. For an inner width of 330, half is 161 and the second button starts
    // at 177, leaving a gap of 8 where the rounding adds one pixel to the 7.
    const int inner = WizardDesign::GroupWidth - 2 * ContactsMargin;
    const int half = (inner - ContactsButtonGap) / 2;
    BtnVCardUebernehmen =
        NewButton(gbKontakte, "BtnVCardUebernehmen", TeamTexts::Text("ID_VCARDUEBERNEHMEN"),
                  QRect(ContactsMargin, ContactsButtonsTop, half, 25));
    BtnPersonenliste =
        NewButton(gbKontakte, "BtnPersonenliste", TeamTexts::Text("ID_PERSONENLISTE"),
                  QRect(ContactsMargin + inner - half, ContactsButtonsTop, half, 25));
    // The names say what the choice is: it needs no caption, which leaves the whole row's
    // width to them.
    cbPerson = new QComboBox(gbKontakte);
    cbPerson->setObjectName(QStringLiteral("cbPerson"));
    cbPerson->setAccessibleName(TeamTexts::Text("ID_PERSON"));
    // Makes the flat tool buttons of the person row; the remove button is made the same way, with
    // no arrow.
    const auto arrow = [this](const char *name, Qt::ArrowType type) {
        auto *button = new QToolButton(gbKontakte);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(type);
        button->setAutoRaise(true);
        return button;
    };
    BtnVorigePerson = arrow("BtnVorigePerson", Qt::LeftArrow);
    BtnNaechstePerson = arrow("BtnNaechstePerson", Qt::RightArrow);
    lblPersonNr = NewLabel(gbKontakte, "lblPersonNr", QString(), QRect());
    lblPersonNr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BtnPersonenlisteEntfernen = arrow("BtnPersonenlisteEntfernen", Qt::NoArrow);
    // The multiplication sign: a cross in every font.
    BtnPersonenlisteEntfernen->setText(QStringLiteral("\u00D7"));
    // The person row stays hidden until ShowPeople finds a people list.
    for (QWidget *w : std::initializer_list<QWidget *>{cbPerson, BtnVorigePerson, BtnNaechstePerson,
                                                       lblPersonNr, BtnPersonenlisteEntfernen})
        w->hide();

    connect(BtnVCardUebernehmen, &QPushButton::clicked, this,
            &TOwnDataPage::BtnVCardUebernehmenClick);
    connect(BtnPersonenliste, &QPushButton::clicked, this, &TOwnDataPage::BtnPersonenlisteClick);
    connect(BtnPersonenlisteEntfernen, &QToolButton::clicked, this,
            &TOwnDataPage::BtnPersonenlisteEntfernenClick);
    // activated fires only on a user's choice, not when ShowPeople sets the index, so filling the
    // chooser starts no switch.
    connect(cbPerson, &QComboBox::activated, this, &TOwnDataPage::ShowPerson);
    // At either end of the list these pass an index out of range, which ShowPerson ignores.
    connect(BtnVorigePerson, &QToolButton::clicked, this,
            [this] { ShowPerson(Doc().CurrentPerson() - 1); });
    connect(BtnNaechstePerson, &QToolButton::clicked, this,
            [this] { ShowPerson(Doc().CurrentPerson() + 1); });
    LayoutPersonRow();
}

// The contacts' texts are the team's own, not the window's: put on at every language.
void TOwnDataPage::TextsApplied()
{
    gbKontakte->setTitle(TeamTexts::Text("ID_KONTAKTE"));
    BtnVCardUebernehmen->setText(TeamTexts::Text("ID_VCARDUEBERNEHMEN"));
    BtnPersonenliste->setText(TeamTexts::Text("ID_PERSONENLISTE"));
    cbPerson->setAccessibleName(TeamTexts::Text("ID_PERSON"));
    const std::pair<QToolButton *, const char *> hints[] = {
        {BtnVorigePerson, "ID_VORIGEPERSON"},
        {BtnNaechstePerson, "ID_NAECHSTEPERSON"},
        {BtnPersonenlisteEntfernen, "ID_LISTEENTFERNEN"},
    };
    for (const auto &[button, id] : hints) {
        button->setToolTip(TeamTexts::Text(id));
        button->setAccessibleName(TeamTexts::Text(id));
    }
    // Translated captions change the widths, so the buttons are refitted and the person row is
    // laid out again for the new count text.
    CaptionFit::FitButtonRow(BtnVCardUebernehmen, BtnPersonenliste, ContactsButtonGap);
    LayoutPersonRow();
    // ShowPeople reads the document, so it runs only once there is one.
    if (HasDoc())
        ShowPeople();
    TDataPage::TextsApplied();
}

void TOwnDataPage::LayoutPersonRow()
{
    // Laid out from the right. The remove button sits on the right margin, then the count label,
    // then the next arrow, each 4 pixels apart. The previous arrow touches the next one, and the
    // chooser fills what is left from the left margin, 4 pixels short of the previous arrow.
    const int right = WizardDesign::GroupWidth - ContactsMargin;
    const int top = ContactsChooserTop;
    const int people = HasDoc() ? int(Doc().People().size()) : 0;
    // Room for the widest count of the list ("17 / 17").
    const QString widest = TeamTexts::Format("ID_PERSONNR", {qlonglong(people), qlonglong(people)});
    const int countWidth = lblPersonNr->fontMetrics().horizontalAdvance(widest) + 4;
    BtnPersonenlisteEntfernen->setGeometry(right - ArrowSize, top, ArrowSize, ArrowSize);
    const int countLeft = BtnPersonenlisteEntfernen->x() - ContactsGap - countWidth;
    lblPersonNr->setGeometry(countLeft, top, countWidth, ArrowSize);
    BtnNaechstePerson->setGeometry(countLeft - ContactsGap - ArrowSize, top, ArrowSize, ArrowSize);
    BtnVorigePerson->setGeometry(BtnNaechstePerson->x() - ArrowSize, top, ArrowSize, ArrowSize);
    cbPerson->setGeometry(ContactsMargin, top, BtnVorigePerson->x() - ContactsGap - ContactsMargin,
                          22);
}

void TOwnDataPage::Activated()
{
    edTitel->setFocus();
    Arrange();
    FLogo.Group->update();
}

void TOwnDataPage::Arrange()
{
    const bool folded = Doc().Kartentyp() == 1;
    gbExtraText->setVisible(folded);
    // The advert shows only when it has an image and OwnDataAdvertVisible allows it for the card
    // kind and the language.
    Advert()->setVisible(!Advert()->pixmap().isNull() &&
                         OwnDataAdvertVisible(folded, Localizer().LanguageIndex()));
    StackGroupBoxes(gbPersDaten, {gbExtraText, FLogo.Group, gbKontakte});
    PlaceAdvertBelow(gbKontakte);
}

void TOwnDataPage::UpdateControls()
{
    const TDocument &doc = Doc();
    // The fields are filled first and record the person they show, so the ShowPeople call below
    // refills them only if that changes.
    FillPersonFields();
    ShowLogo(FLogo, doc.Logo());
    ShowQRCodeOption();
    SetMemoLines(meExtraText, doc.KlappTextInnen());
    ShowPeople();
    Arrange();
}

void TOwnDataPage::FillPersonFields()
{
    // The shared Updating flag is raised while the fields are filled and then given back its
    // previous value, so a caller that had already raised it keeps it raised.
    const bool updating = FContext.Updating;
    FContext.Updating = true;
    const TDocument &doc = Doc();
    SetEditText(edTitel, doc.Titel());
    SetEditText(edName, doc.Name());
    SetMemoLines(meBeruf, doc.Beruf());
    SetMemoLines(meAdresse, doc.Adresse());
    SetMemoLines(meTele, doc.TelefonFax());
    FContext.Updating = updating;
    // Remembers whose data the fields hold; ShowPeople compares it with the document's current
    // person to tell when to refill.
    FShownPerson = doc.CurrentPerson();
}

void TOwnDataPage::ShowPeople()
{
    if (!HasDoc())
        return;
    const TDocument &doc = Doc();
    const TPeople &people = doc.People();
    const bool team = !people.isEmpty();
    // Another part of the program may have switched the person, for example after an import; the
    // fields follow it here.
    if (doc.CurrentPerson() != FShownPerson)
        FillPersonFields();
    {
        // The blocker keeps clear, addItem and setCurrentIndex from emitting any of the chooser's
        // signals.
        const QSignalBlocker block(cbPerson);
        // A change in count rebuilds the list; with the same count only labels that differ are
        // replaced. For example, three entries against a list of five are cleared and five are
        // added.
        if (cbPerson->count() != people.size())
            cbPerson->clear();
        for (int i = 0; i < people.size(); ++i) {
            const QString label = PersonLabel(people[i], i);
            if (i >= cbPerson->count())
                cbPerson->addItem(label);
            else if (cbPerson->itemText(i) != label)
                cbPerson->setItemText(i, label);
        }
        cbPerson->setCurrentIndex(doc.CurrentPerson());
    }
    lblPersonNr->setText(team ? TeamTexts::Format("ID_PERSONNR",
                                                  {qlonglong(doc.CurrentPerson() + 1),
                                                   qlonglong(people.size())})
                              : QString());
    // With three people and the third one current, previous is enabled and next is not.
    BtnVorigePerson->setEnabled(doc.CurrentPerson() > 0);
    BtnNaechstePerson->setEnabled(team && doc.CurrentPerson() < people.size() - 1);
    // Read before the visibility changes. The group is resized and the page restacked only when
    // the row appears or disappears. isVisibleTo answers from the group's view, even while the
    // page itself is hidden.
    const bool shown = cbPerson->isVisibleTo(gbKontakte);
    for (QWidget *w : std::initializer_list<QWidget *>{cbPerson, BtnVorigePerson, BtnNaechstePerson,
                                                       lblPersonNr, BtnPersonenlisteEntfernen})
        w->setVisible(team);
    // The count label's width depends on the number of people, so the row is laid out again
    // whenever it is shown.
    if (team)
        LayoutPersonRow();
    if (shown != team) {
        gbKontakte->resize(gbKontakte->width(), team ? ContactsHeightWithList : ContactsHeight);
        Arrange();
    }
}

void TOwnDataPage::ShowPerson(int index)
{
    // Rejects indices outside the list, such as -1 from the previous arrow at the first person.
    if (!HasDoc() || index < 0 || index >= Doc().People().size())
        return;
    Doc().SetCurrentPerson(index);
    ShowPeople();
    emit PeopleChanged();
}

void TOwnDataPage::BtnVCardUebernehmenClick()
{
    // PeopleChanged is emitted only when the import reports that it changed the document.
    if (PeopleCommands::ImportVCard(Doc(), DialogParent()))
        emit PeopleChanged();
}

void TOwnDataPage::BtnPersonenlisteClick()
{
    if (PeopleCommands::ImportPeople(Doc(), DialogParent()))
        emit PeopleChanged();
}

void TOwnDataPage::BtnPersonenlisteEntfernenClick()
{
    // Removal and the signal happen only when there is a list to remove.
    if (!Doc().People().isEmpty()) {
        PeopleCommands::RemovePeople(Doc());
        emit PeopleChanged();
    }
}

// Only the text fields go back; the logo, the QR-code option and the people list are left as they
// are.
void TOwnDataPage::StoreTexts(TDocument &document) const
{
    document.SetTitel(edTitel->text());
    document.SetName(edName->text());
    document.SetBeruf(MemoLines(meBeruf));
    document.SetAdresse(MemoLines(meAdresse));
    document.SetTelefonFax(MemoLines(meTele));
    document.SetKlappTextInnen(MemoLines(meExtraText));
}

QList<QWidget *> TOwnDataPage::TabOrder() const
{
    return {edTitel,
            edName,
            meBeruf,
            meAdresse,
            meTele,
            meExtraText,
            FLogo.Insert,
            FLogo.Remove,
            QRCodeOption()->Check(),
            QRCodeOption()->Large(),
            QRCodeOption()->Content(),
            BtnVCardUebernehmen,
            BtnPersonenliste,
            cbPerson,
            BtnVorigePerson,
            BtnNaechstePerson,
            BtnPersonenlisteEntfernen};
}

void TOwnDataPage::FocusTitle()
{
    edTitel->setFocus();
}

void TOwnDataPage::BtnFirmenlogoClick()
{
    InsertLogo(Doc().Logo());
}

void TOwnDataPage::BtnEntfernenClick()
{
    RemoveLogo(Doc().Logo());
}
