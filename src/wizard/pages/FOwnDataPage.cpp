#include "wizard/pages/FOwnDataPage.h"

#include "images/uWerbung.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "wizard/uQRCodeOption.h"
#include "wizard/uWizardControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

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
    AddAdvert("imgWerbung");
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
    Advert()->setVisible(!Advert()->pixmap().isNull() &&
                         OwnDataAdvertVisible(folded, Localizer().LanguageIndex()));
    StackGroupBoxes(gbPersDaten, {gbExtraText, FLogo.Group});
    PlaceAdvertBelow(FLogo.Group);
}

void TOwnDataPage::UpdateControls()
{
    const TDocument &doc = Doc();
    SetEditText(edTitel, doc.Titel());
    SetEditText(edName, doc.Name());
    SetMemoLines(meBeruf, doc.Beruf());
    SetMemoLines(meAdresse, doc.Adresse());
    SetMemoLines(meTele, doc.TelefonFax());
    ShowLogo(FLogo, doc.Logo());
    ShowQRCodeOption();
    SetMemoLines(meExtraText, doc.KlappTextInnen());
    Arrange();
}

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
    return {edTitel, edName, meBeruf, meAdresse, meTele, meExtraText, FLogo.Insert, FLogo.Remove,
            QRCodeOption()->Check(), QRCodeOption()->Large(), QRCodeOption()->Content()};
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
