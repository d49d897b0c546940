#include "wizard/pages/FCardTypePage.h"

#include "model/uDocument.h"
#include "wizard/uWizardControls.h"

#include <QGroupBox>
#include <QRadioButton>

using WizardDesign::GroupLeft;
using WizardDesign::GroupWidth;

namespace {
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
    rbStandardkarte->setChecked(true);
    rbKlappvisitenkarte =
        NewRadio(GroupBox3, "rbKlappvisitenkarte", QStringLiteral("&Klappvisitenkarte"), 48);

    GroupBox5 = NewGroup(Panel(), "GroupBox5", QStringLiteral("Drucklayout"),
                         QRect(GroupLeft, 97, GroupWidth, 77));
    rbEinseitig = NewRadio(GroupBox5, "rbEinseitig", QStringLiteral("E&inseitig"), 24);
    rbEinseitig->setChecked(true);
    rbBeidseitig = NewRadio(GroupBox5, "rbBeidseitig", QStringLiteral("&Beidseitig"), 48);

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
    rbBeidseitig->setChecked(doc.MitRueckseite());
    rbEinseitig->setChecked(!doc.MitRueckseite());
    rbStandardkarte->setChecked(doc.Kartentyp() == 0);
    rbKlappvisitenkarte->setChecked(doc.Kartentyp() == 1);
}

QList<QWidget *> TCardTypePage::TabOrder() const
{
    return {rbStandardkarte, rbKlappvisitenkarte, rbEinseitig, rbBeidseitig};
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
