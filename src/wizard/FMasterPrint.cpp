// The print page: printer, number of sheets and print position. The print run and the test
// page are started from here; they are not part of this window yet.

#include "FMaster.h"

#include "FMasterPrivate.h"

#include "model/uDocument.h"
#include "printing/uPrinterSupport.h"
#include "settings/uHMRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {
QLabel *NewPrintLabel(QWidget *parent, const char *name, const QString &text, QRect bounds)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(bounds);
    return label;
}

QToolButton *NewArrowButton(QWidget *parent, const char *name, Qt::ArrowType arrow,
                            const QString &hint, QPoint pos)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    if (arrow != Qt::NoArrow)
        button->setArrowType(arrow);
    else
        button->setText(QStringLiteral("0"));
    button->setToolTip(hint);
    button->setGeometry(pos.x(), pos.y(), 23, 22);
    return button;
}
} // namespace

void TMaster::CreatePrintPage()
{
    tsDrucken = AddPage("tsDrucken", QStringLiteral("Drucken"), &panDrucken, "panDrucken");

    gbDrucker = new QGroupBox(QStringLiteral("Drucker"), panDrucken);
    gbDrucker->setObjectName(QStringLiteral("gbDrucker"));
    gbDrucker->setGeometry(16, 12, 337, 125);
    auto *nameLabel =
        NewPrintLabel(gbDrucker, "Label3", QStringLiteral("&Name:"), QRect(10, 25, 76, 17));
    cbDrucker = new QComboBox(gbDrucker);
    cbDrucker->setObjectName(QStringLiteral("cbDrucker"));
    cbDrucker->setGeometry(90, 21, 235, 23);
    nameLabel->setBuddy(cbDrucker);
    BtnEigenschaften = new QPushButton(QStringLiteral("&Eigenschaften"), gbDrucker);
    BtnEigenschaften->setObjectName(QStringLiteral("BtnEigenschaften"));
    BtnEigenschaften->setGeometry(90, 49, 110, 25);
    NewPrintLabel(gbDrucker, "Label5", QStringLiteral("Ort:"), QRect(10, 80, 76, 17));
    lblOrt = NewPrintLabel(gbDrucker, "lblOrt", QString(), QRect(90, 80, 235, 17));
    NewPrintLabel(gbDrucker, "Label6", QStringLiteral("Kommentar:"), QRect(10, 100, 76, 17));
    lblKommentar = NewPrintLabel(gbDrucker, "lblKommentar", QString(), QRect(90, 100, 235, 17));

    GroupBox1 = new QGroupBox(QStringLiteral("Druckanzahl"), panDrucken);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(16, 145, 337, 97);
    NewPrintLabel(GroupBox1, "Label8", QStringLiteral("Anzahl Bögen:"), QRect(10, 28, 90, 17));
    seAnzahl = new QSpinBox(GroupBox1);
    seAnzahl->setObjectName(QStringLiteral("seAnzahl"));
    seAnzahl->setRange(1, 99);
    seAnzahl->setValue(1);
    seAnzahl->setGeometry(104, 24, 60, 23);
    labAnzahl = NewPrintLabel(GroupBox1, "labAnzahl", QStringLiteral("entspricht %d Visitenkarten"),
                              QRect(10, 58, 315, 17));

    gbDruckbereich = new QGroupBox(QStringLiteral("Druckposition"), panDrucken);
    gbDruckbereich->setObjectName(QStringLiteral("gbDruckbereich"));
    gbDruckbereich->setGeometry(16, 250, 337, 60);
    BtnTestseiteDrucken = new QPushButton(QStringLiteral("Testseite drucken"), gbDruckbereich);
    BtnTestseiteDrucken->setObjectName(QStringLiteral("BtnTestseiteDrucken"));
    BtnTestseiteDrucken->setGeometry(10, 24, 141, 25);
    BtnDruckpositionAnpassen =
        new QPushButton(QStringLiteral("Druckposition anpassen"), gbDruckbereich);
    BtnDruckpositionAnpassen->setObjectName(QStringLiteral("BtnDruckpositionAnpassen"));
    BtnDruckpositionAnpassen->setGeometry(162, 24, 163, 25);
    lblPosX = NewPrintLabel(gbDruckbereich, "lblPosX", QString(), QRect(16, 74, 207, 28));
    lblPosX->setWordWrap(true);
    lblPosY = NewPrintLabel(gbDruckbereich, "lblPosY", QString(), QRect(16, 109, 207, 28));
    lblPosY->setWordWrap(true);
    BtnDruckPosUp = NewArrowButton(gbDruckbereich, "BtnDruckPosUp", Qt::UpArrow,
                                   QStringLiteral("nach oben verschieben"), {259, 67});
    BtnDruckPosLeft = NewArrowButton(gbDruckbereich, "BtnDruckPosLeft", Qt::LeftArrow,
                                     QStringLiteral("nach links verschieben"), {235, 90});
    BtnDruckPosCenter = NewArrowButton(gbDruckbereich, "BtnDruckPosCenter", Qt::NoArrow,
                                       QStringLiteral("Verschiebung auf 0 setzen"), {259, 90});
    BtnDruckPosRight = NewArrowButton(gbDruckbereich, "BtnDruckPosRight", Qt::RightArrow,
                                      QStringLiteral("nach rechts verscheiben"), {283, 90});
    BtnDruckPosDown = NewArrowButton(gbDruckbereich, "BtnDruckPosDown", Qt::DownArrow,
                                     QStringLiteral("nach unten verschieben"), {259, 113});

    connect(cbDrucker, &QComboBox::activated, this, &TMaster::cbDruckerChange);
    connect(BtnEigenschaften, &QPushButton::clicked, this, &TMaster::BtnEigenschaftenClick);
    connect(seAnzahl, &QSpinBox::valueChanged, this, &TMaster::seAnzahlChange);
    connect(BtnTestseiteDrucken, &QPushButton::clicked, this, &TMaster::BtnTestseiteDruckenClick);
    connect(BtnDruckpositionAnpassen, &QPushButton::clicked, this,
            &TMaster::BtnDruckpositionAnpassenClick);
    connect(BtnDruckPosUp, &QToolButton::clicked, this, &TMaster::BtnDruckPosUpClick);
    connect(BtnDruckPosDown, &QToolButton::clicked, this, &TMaster::BtnDruckPosDownClick);
    connect(BtnDruckPosLeft, &QToolButton::clicked, this, &TMaster::BtnDruckPosLeftClick);
    connect(BtnDruckPosRight, &QToolButton::clicked, this, &TMaster::BtnDruckPosRightClick);
    connect(BtnDruckPosCenter, &QToolButton::clicked, this, &TMaster::BtnDruckPosCenterClick);

    imgWerbungDrucken = AddAdvert(panDrucken, "imgWerbungDrucken");
}

void TMaster::FillPrinterList()
{
    const QStringList printers = TPrinterSupport::InstalledPrinters();
    cbDrucker->clear();
    cbDrucker->addItems(printers);
    cbDrucker->setCurrentIndex(printers.indexOf(PrinterSupport().GetDeviceName()));
}

void TMaster::ShowPrinterInfo()
{
    TPrinterInfo info;
    PrinterSupport().GetPrinterInfo(info);
    lblOrt->setText(info.Location);
    lblKommentar->setText(info.Comment);
}

void TMaster::ShowOffsetLabels()
{
    const auto text = [this](float offset, const char *zero, const char *negative,
                             const char *positive) {
        if (offset == 0.0f)
            return GetText(QString::fromLatin1(zero));
        const QString id = QString::fromLatin1(offset < 0 ? negative : positive);
        return FormatText(id, {double(std::fabs(offset))});
    };
    lblPosX->setText(text(FOffsetX, "ID_DRUCKPOS1", "ID_DRUCKPOS2", "ID_DRUCKPOS3"));
    lblPosY->setText(text(FOffsetY, "ID_DRUCKPOS4", "ID_DRUCKPOS5", "ID_DRUCKPOS6"));
}

void TMaster::LoadPrintOffsets()
{
    const QString key = QStringLiteral("Druckposition\\") + PrinterSupport().GetPrinterKey();
    FOffsetX = float(Settings().ReadFloat(key, QStringLiteral("FOffsetX"), 0));
    FOffsetY = float(Settings().ReadFloat(key, QStringLiteral("FOffsetY"), 0));
    ShowOffsetLabels();
}

void TMaster::SavePrintOffsets()
{
    const QString key = QStringLiteral("Druckposition\\") + PrinterSupport().GetPrinterKey();
    Settings().WriteFloat(key, QStringLiteral("FOffsetX"), FOffsetX);
    Settings().WriteFloat(key, QStringLiteral("FOffsetY"), FOffsetY);
}

void TMaster::seAnzahlChange()
{
    if (!FDoc)
        return;
    const int sheets = seAnzahl->value();
    switch (FDoc->Kartentyp()) {
    case 0:
        labAnzahl->setText(FormatText(QStringLiteral("ID_ANZKARTEN"), {qlonglong(sheets * 10)}));
        break;
    case 1:
        labAnzahl->setText(FormatText(QStringLiteral("ID_ANZKARTEN"), {qlonglong(sheets * 5)}));
        break;
    default:
        labAnzahl->clear();
        break;
    }
}

void TMaster::EnableControls(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             BtnWeiter, BtnZurueck, pcMain, cbDrucker, BtnEigenschaften, seAnzahl,
             BtnTestseiteDrucken, BtnDruckpositionAnpassen, BtnDruckPosUp, BtnDruckPosDown,
             BtnDruckPosLeft, BtnDruckPosRight, BtnDruckPosCenter})
        w->setEnabled(enabled);
    for (QAction *a :
         {mnuDateiNeu, mnuDateiOeffnen, mnuDateiSpeichern, mnuDateiSpeichernUnter, mnuDateiBeenden})
        a->setEnabled(enabled);
}

// The print run, the test page, the printer's settings and the position buttons belong to the
// print unit, which is not wired into the window yet: until then these do nothing.
void TMaster::PrintCards() {}
void TMaster::cbDruckerChange() {}
void TMaster::BtnEigenschaftenClick() {}
void TMaster::BtnTestseiteDruckenClick() {}
void TMaster::BtnDruckpositionAnpassenClick() {}
void TMaster::BtnDruckPosUpClick() {}
void TMaster::BtnDruckPosDownClick() {}
void TMaster::BtnDruckPosLeftClick() {}
void TMaster::BtnDruckPosRightClick() {}
void TMaster::BtnDruckPosCenterClick() {}
