/*
 * Builds the page for the back of the card: two memos for the back texts, a group for the outside
 * text of a folded card, and the back logo with its QR-code option. UpdateControls copies the
 * document's back texts and back logo into the controls and ends with Arrange. StoreTexts writes
 * the three memos back. Arrange shows the extra-text group only for card kind 1, restacks the
 * groups and puts the advert under the logo group.
 */
#include "wizard/pages/FBackPage.h"

#include "model/uDocument.h"
#include "wizard/uQRCodeOption.h"
#include "wizard/uWizardControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TBackPage::TBackPage(TWizardContext &context) : TDataPage(context, "tsRueckseite", "panRueckseite")
{
    gbRueckseite =
        AddGroup("gbRueckseite", QStringLiteral("Persönliche Daten - Rückseite"), 12, 133);
    meTextfeld1 = AddMemo(gbRueckseite, "laTextfeld1", QStringLiteral("&Textfeld 1:"), "meTextfeld1",
                          20, 52, 5);
    meTextfeld2 = AddMemo(gbRueckseite, "laTextfeld2", QStringLiteral("Text&feld 2:"), "meTextfeld2",
                          76, 52, 5);
    gbExtraTextRueckseite = AddExtraTextGroup("gbExtraTextRueckseite", "Label4",
                                              "meExtraTextRueckseite", 153, &meExtraTextRueckseite);
    FLogo = AddLogoGroup({"gbLogoRueckseite", "Label2", "Logo:", "lblLogoRueckseite",
                          "BtnLogoEinfuegenRueckseite", "BtnLogoEntfernenRueckseite"},
                         249);
    connect(FLogo.Insert, &QPushButton::clicked, this, &TBackPage::BtnLogoEinfuegenRueckseiteClick);
    connect(FLogo.Remove, &QPushButton::clicked, this, &TBackPage::BtnLogoEntfernenRueckseiteClick);
    AddQRCodeOption(FLogo, "chQRCodeRueckseite", "lblQRCodeRueckseite", 1);
    AddAdvert("imgWerbungRueckseite");
}

void TBackPage::Activated()
{
    // Arrange runs again on each activation because the extra-text group's visibility follows the
    // card kind, which another page can change while this one is hidden.
    Arrange();
}

void TBackPage::Arrange()
{
    gbExtraTextRueckseite->setVisible(Doc().Kartentyp() == 1);
    StackGroupBoxes(gbRueckseite, {gbExtraTextRueckseite, FLogo.Group});
    PlaceAdvertBelow(FLogo.Group);
}

void TBackPage::UpdateControls()
{
    const TDocument &doc = Doc();
    SetMemoLines(meTextfeld1, doc.BackText1());
    SetMemoLines(meTextfeld2, doc.BackText2());
    ShowLogo(FLogo, doc.LogoRueckseite());
    ShowQRCodeOption();
    SetMemoLines(meExtraTextRueckseite, doc.KlappTextAussen());
    Arrange();
}

// Only the three memos go back into the document; the logo and the QR-code option are not written
// here.
void TBackPage::StoreTexts(TDocument &document) const
{
    document.SetBackText1(MemoLines(meTextfeld1));
    document.SetBackText2(MemoLines(meTextfeld2));
    document.SetKlappTextAussen(MemoLines(meExtraTextRueckseite));
}

QList<QWidget *> TBackPage::TabOrder() const
{
    return {meTextfeld1, meTextfeld2, meExtraTextRueckseite, FLogo.Insert, FLogo.Remove,
            QRCodeOption()->Check(), QRCodeOption()->Large(), QRCodeOption()->Content()};
}

// Both logo buttons act on the document's back logo, the same one UpdateControls shows through
// ShowLogo.
void TBackPage::BtnLogoEinfuegenRueckseiteClick()
{
    InsertLogo(Doc().LogoRueckseite());
}

void TBackPage::BtnLogoEntfernenRueckseiteClick()
{
    RemoveLogo(Doc().LogoRueckseite());
}
