/*
 * Builds the card-type page: a radio pair for the card kind, one for one- or two-sided printing,
 * and a group naming the current card sheet with a button that opens the sheet dialog. The page
 * never changes the document itself. Clicks emit KindChosen, SidesChosen or SheetChosen for the
 * window to act on. UpdateControls sets the buttons from the document. ShowSheet fills the sheet
 * label, then grows the label, moves the button below it and resizes the group around both, so it
 * runs on every update and again after texts are applied.
 */
#include "wizard/pages/FCardTypePage.h"

#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "wizard/FSheetDialog.h"
#include "wizard/uCaptionFit.h"
#include "wizard/uWizardControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using WizardDesign::GroupLeft;
using WizardDesign::GroupWidth;

namespace {
// Each radio gets a fixed 300 by 19 box at left 16 inside its group; top picks the row, 24 or 48
// here.
QRadioButton *NewRadio(QGroupBox *group, const char *name, const QString &caption, int top)
{
    auto *button = new QRadioButton(caption, group);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(16, top, 300, 19);
    return button;
}
} // namespace

TCardTypePage::TCardTypePage(TWizardContext &context)
    : TWizardPage(context, "tsVisitenkartentyp", "Panel1")
{
    SetBackgroundColor(Panel(), WizardDesign::CardTypePanelColor);

    GroupBox3 = NewGroup(Panel(), "GroupBox3", QStringLiteral("Kartentyp"),
                         QRect(GroupLeft, 12, GroupWidth, 77));
    rbStandardkarte = NewRadio(GroupBox3, "rbStandardkarte", QStringLiteral("S&tandardkarte"), 24);
    // Checked before any document is shown, so each pair starts with a choice.
    rbStandardkarte->setChecked(true);
    rbKlappvisitenkarte =
        NewRadio(GroupBox3, "rbKlappvisitenkarte", QStringLiteral("&Klappvisitenkarte"), 48);

    GroupBox5 = NewGroup(Panel(), "GroupBox5", QStringLiteral("Drucklayout"),
                         QRect(GroupLeft, 97, GroupWidth, 77));
    rbEinseitig = NewRadio(GroupBox5, "rbEinseitig", QStringLiteral("E&inseitig"), 24);
    rbEinseitig->setChecked(true);
    rbBeidseitig = NewRadio(GroupBox5, "rbBeidseitig", QStringLiteral("&Beidseitig"), 48);

    gbKartenbogen = NewGroup(Panel(), "gbKartenbogen", QStringLiteral("Kartenbogen"),
                             QRect(GroupLeft, 182, GroupWidth, 90));
    lblKartenbogen = NewLabel(gbKartenbogen, "lblKartenbogen", QString(), QRect(16, 22, 305, 30));
    lblKartenbogen->setWordWrap(true);
    BtnKartenbogen = NewButton(gbKartenbogen, "BtnKartenbogen", QStringLiteral("Kartenbo&gen…"),
                               QRect(16, 56, 140, 25));
    RegisterTextTable(TSheetDialog::Texts());
    connect(BtnKartenbogen, &QPushButton::clicked, this, &TCardTypePage::BtnKartenbogenClick);

    // Clicks only: UpdateControls checks the buttons without running the handlers.
    connect(rbStandardkarte, &QRadioButton::clicked, this, &TCardTypePage::rbStandardkarteClick);
    connect(rbKlappvisitenkarte, &QRadioButton::clicked, this,
            &TCardTypePage::rbKlappvisitenkarteClick);
    connect(rbEinseitig, &QRadioButton::clicked, this, &TCardTypePage::rbEinseitigClick);
    connect(rbBeidseitig, &QRadioButton::clicked, this, &TCardTypePage::rbBeidseitigClick);

    AddAdvert("imgWerbungKartentyp");
}

void TCardTypePage::UpdateControls()
{
    const TDocument &doc = Doc();
    // Each pair is set from a single document value. setChecked does not emit clicked, so no
    // choice signal goes back to the window.
    rbBeidseitig->setChecked(doc.MitRueckseite());
    rbEinseitig->setChecked(!doc.MitRueckseite());
    rbStandardkarte->setChecked(doc.Kartentyp() == 0);
    rbKlappvisitenkarte->setChecked(doc.Kartentyp() == 1);
    ShowSheet();
}

void TCardTypePage::TextsApplied()
{
    ShowSheet();
}

void TCardTypePage::ShowSheet()
{
    // Without a document the label keeps its old text, but the sizing below still runs.
    if (HasDoc()) {
        const TBogenlayout &sheet = Doc().Bogenlayout();
        // The group names what it is: the sheet's name (as far as it fits) and its measures.
        const QString name = lblKartenbogen->fontMetrics().elidedText(sheet.Name, Qt::ElideRight,
                                                                      lblKartenbogen->width());
        lblKartenbogen->setText(name + u'\n' + TSheetDialog::Summary(sheet));
    }
    // A larger system font needs more lines, and a wider button.
    CaptionFit::FitWrappedHeight(lblKartenbogen);
    // Worked with the design sizes: the label at top 22 with height 30 has bottom 51, so the
    // button starts at 56. At height 25 its bottom is 80, and the group becomes 90 high, as built
    // in the constructor. The button is at least 140 by 25 and grows to its size hint.
    const int top = lblKartenbogen->geometry().bottom() + 5;
    const int width = std::max(140, BtnKartenbogen->sizeHint().width());
    BtnKartenbogen->setGeometry(16, top, width, std::max(25, BtnKartenbogen->sizeHint().height()));
    const QRect g = gbKartenbogen->geometry();
    gbKartenbogen->setGeometry(g.x(), g.y(), g.width(), BtnKartenbogen->geometry().bottom() + 10);
}

QList<QWidget *> TCardTypePage::TabOrder() const
{
    return {rbStandardkarte, rbKlappvisitenkarte, rbEinseitig, rbBeidseitig, BtnKartenbogen};
}

void TCardTypePage::BtnKartenbogenClick()
{
    // With no document there is no current sheet for the dialog to start from.
    if (!HasDoc())
        return;
    // Choose returns nothing when the dialog is cancelled, so only a chosen sheet is emitted.
    if (const std::optional<TBogenlayout> sheet =
            TSheetDialog::Choose(Doc().Bogenlayout(), DialogParent()))
        emit SheetChosen(*sheet);
}

void TCardTypePage::rbStandardkarteClick()
{
    emit KindChosen(0);
}

void TCardTypePage::rbKlappvisitenkarteClick()
{
    emit KindChosen(1);
}

void TCardTypePage::rbEinseitigClick()
{
    emit SidesChosen(false);
}

void TCardTypePage::rbBeidseitigClick()
{
    emit SidesChosen(true);
}
