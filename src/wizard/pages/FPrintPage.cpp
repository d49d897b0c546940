// The print page: printer, number of sheets and print position, the test page and the print
// run with its back-side pass.

#include "wizard/pages/FPrintPage.h"

#include "base/ZettaroError.h"
#include "base/uFormat.h"
#include "base/uFpu.h"
#include "drawing/uCalibrationView.h"
#include "drawing/uPrintGeometry.h"
#include "drawing/uScaler.h"
#include "windows/uLocalizerForm.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "printing/uDuplexPrint.h"
#include "printing/uPrintJob.h"
#include "printing/uPrinterSupport.h"
#include "settings/uHMRegistry.h"
#include "windows/FHelpWindow.h"
#include "windows/uMessageBox.h"
#include "wizard/FSheetDialog.h"
#include "wizard/uCaptionFit.h"
#include "wizard/uSettingsWrites.h"
#include "wizard/uTeamTexts.h"
#include "wizard/uWizardControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace {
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

// The print position moves by this many millimetres a click.
constexpr float OffsetStep = 0.5f;

// Heights of the print-position group: its two buttons only, open for the front's offsets, and
// open for the back's as well.
constexpr int PositionGroupClosed = 60;
constexpr int PositionGroupOpen = 150;
constexpr int PositionGroupOpenBothSides = 240;

// Texts of the print page that no control's caption carries, with their German defaults.
constexpr std::pair<const char *, const char *> PrintPageTexts[] = {
    {"ID_PDFDRUCKER", "PDF-Datei"},
    {"ID_KEINDRUCKER", "Es ist kein Drucker installiert."},
    {"ID_DRUCKPOSOBEN", "Ausdruck nach oben verschieben"},
    {"ID_DRUCKPOSUNTEN", "Ausdruck nach unten verschieben"},
    {"ID_DRUCKPOSLINKS", "Ausdruck nach links verschieben"},
    {"ID_DRUCKPOSRECHTS", "Ausdruck nach rechts verschieben"},
    {"ID_DRUCKPOSNULL", "Verschiebung auf 0 setzen"},
    {"ID_DRUCKMASSSTAB", "Maßstab korrigiert auf %.2f %% waagrecht, %.2f %% senkrecht"},
    {"ID_MASSSTABNULL", "Maßstabskorrektur aufheben"},
};

// The cards per person of a team: a group of its own between the number of sheets and the
// print position, shown while the card has a list.
constexpr int PeopleGroupTop = 250;
constexpr int PeopleGroupHeight = 54;
// The entries of the choice of cards per person.
enum
{
    WholeSheet,
    OneCard,
    SeveralCards
};
constexpr int GroupGap = 8;
// Most cards a person can get: a folded card's five slots make 99 cards 20 sheets a person.
constexpr int MaxCardsPerPerson = 99;

// The scale correction's row in the print-position group, below the offsets it goes with.
constexpr int ScaleRowHeight = 34;
constexpr int ScaleRowTop = 140;
constexpr int ScaleRowTopBothSides = 230;

// An offset's text, to the precision it holds: the arrows' half millimetres with one
// decimal, a calibrated value with two; what rounds to no hundredth is no offset.
QString OffsetText(const std::function<QString(const QString &)> &text, float offset,
                   const char *zero, const char *negative, const char *positive)
{
    const double value = std::round(double(offset) * 100.0) / 100.0;
    if (value == 0.0)
        return text(QString::fromLatin1(zero));
    QString format = text(QString::fromLatin1(value < 0 ? negative : positive));
    const double halves = std::fabs(value) * 2.0;
    if (std::fabs(halves - std::round(halves)) > 1e-6)
        format.replace(QStringLiteral("%.1f"), QStringLiteral("%.2f"));
    return TextFormat::SafeFormat(format, {std::fabs(value)});
}

// The number of sheets: a text that is not a whole number counts as 1, and a number outside
// 1 to 99 is brought into range, when the field is left and when the run reads it.
class TSheetCountEdit : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

    void fixup(QString &input) const override
    {
        bool number = false;
        const int value = input.trimmed().toInt(&number);
        input = QString::number(number ? std::clamp(value, minimum(), maximum()) : 1);
    }
};

// The offset buttons and labels show, and take the focus, only where the print-position group
// is open far enough to show them: clipped out of sight they must not be reached with Tab.
void ShowOffsetControls(QGroupBox &group)
{
    const QRect inside = group.rect();
    for (QWidget *control : group.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QToolButton *>(control) || qobject_cast<QLabel *>(control))
            control->setVisible(inside.contains(control->geometry()));
    }
}

// Everything a print run changes on the window, undone on every way out: the controls, the
// busy cursor, and a window that must not close while the run still uses it (the pause before
// the back pass keeps the event loop running).
class TPrintRunState : public QObject
{
public:
    TPrintRunState(QWidget &window, bool &running, std::function<void(bool)> enable)
        : FWindow(window), FRunning(running), FEnable(std::move(enable))
    {
        FRunning = true;
        if (FEnable)
            FEnable(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FWindow.installEventFilter(this);
    }
    ~TPrintRunState() override
    {
        FWindow.removeEventFilter(this);
        QApplication::restoreOverrideCursor();
        if (FEnable)
            FEnable(true);
        FRunning = false;
    }
    TPrintRunState(const TPrintRunState &) = delete;
    TPrintRunState &operator=(const TPrintRunState &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &FWindow && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QWidget &FWindow;
    bool &FRunning;
    std::function<void(bool)> FEnable;
};

// Printer drivers have been known to change the floating-point control word while a
// document ends; it is set again right after, also when an error ends the document.
class TFpuAfterDocument
{
public:
    TFpuAfterDocument() = default;
    ~TFpuAfterDocument() { SetFpuControlWord(); }
    TFpuAfterDocument(const TFpuAfterDocument &) = delete;
    TFpuAfterDocument &operator=(const TFpuAfterDocument &) = delete;
};

// One document on the current printer, drawn by draw on a canvas in millimetres from the
// paper's edge. False when the PDF pseudo-printer's file dialog was cancelled (nothing printed).
bool PrintDocument(QWidget *parent, const QString &title,
                   const std::function<void(TScaleCanvas &, TPrintDocument &)> &draw)
{
    TPrinterSupport &support = PrinterSupport();
    if (support.IsPdfPrinter()) {
        const QString fileName = support.AskPdfFileName(parent);
        if (fileName.isEmpty())
            return false;
        support.Printer().setOutputFileName(fileName);
    }
    // Declared first, so that it acts after the document is gone, however that happens.
    const TFpuAfterDocument fpu;
    TPrintDocument document(support, title);
    {
        TScaleCanvas canvas(&document.Painter());
        draw(canvas, document);
    }
    SetFpuControlWord();
    document.End();
    return true;
}

// Puts the paper of chosen stock into the printer; where the queue's own paper is another
// size, the user is told and may stop (false). The default sheets leave the printer's paper
// as the user or the driver set it, as they always did.
bool UseSheetPaper(const TBogenlayout &sheet, QWidget *parent)
{
    if (IsDefaultSheet(sheet))
        return true;
    const QPageSize paper = SheetPageSize(sheet);
    const QPageSize queuePaper = PrinterSupport().UseSheetPaper(paper);
    if (!queuePaper.isValid())
        return true;
    const QString text = SheetTexts().Format(
        "PaperDiffers", {sheet.Name, paper.name(), queuePaper.name(), paper.name()});
    return MessageDlg(text, TMsgDlgType::mtWarning, QMessageBox::Ok | QMessageBox::Cancel,
                      parent) == QMessageBox::Ok;
}

QString ApplicationTitle(const QWidget &window)
{
    const QString title = qApp->property("ApplicationTitle").toString();
    return title.isEmpty() ? window.windowTitle() : title;
}

// Waits without blocking the event loop: the window keeps painting.
void Pause(int ms)
{
    QEventLoop loop;
    // A coarse timer may fire up to 5 % early; the pause is a promise to the user.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

TPrintPage::TPrintPage(TWizardContext &context) : TWizardPage(context, "tsDrucken", "panDrucken")
{
    gbDrucker = NewGroup(Panel(), "gbDrucker", QStringLiteral("Drucker"), QRect(16, 12, 337, 125));
    Label3 = NewLabel(gbDrucker, "Label3", QStringLiteral("&Name:"), QRect(10, 25, 76, 17));
    cbDrucker = new QComboBox(gbDrucker);
    cbDrucker->setObjectName(QStringLiteral("cbDrucker"));
    cbDrucker->setGeometry(90, 21, 235, 23);
    Label3->setBuddy(cbDrucker);
    BtnEigenschaften = NewButton(gbDrucker, "BtnEigenschaften", QStringLiteral("E&igenschaften"),
                                 QRect(90, 49, 110, 25));
    Label5 = NewLabel(gbDrucker, "Label5", QStringLiteral("Ort:"), QRect(10, 80, 76, 17));
    lblOrt = NewLabel(gbDrucker, "lblOrt", QString(), QRect(90, 80, 235, 17));
    Label6 = NewLabel(gbDrucker, "Label6", QStringLiteral("Kommentar:"), QRect(10, 100, 76, 17));
    lblKommentar = NewLabel(gbDrucker, "lblKommentar", QString(), QRect(90, 100, 235, 17));
    // The calibration belongs to the printer: beside its properties.
    BtnKalibrieren = NewButton(gbDrucker, "BtnKalibrieren", QStringLiteral("&Kalibrieren…"),
                               QRect(210, 49, 115, 25));

    GroupBox1 =
        NewGroup(Panel(), "GroupBox1", QStringLiteral("Druckanzahl"), QRect(16, 145, 337, 97));
    Label8 = NewLabel(GroupBox1, "Label8", QStringLiteral("&Anzahl Bögen:"), QRect(10, 28, 90, 17));
    seAnzahl = new TSheetCountEdit(GroupBox1);
    seAnzahl->setObjectName(QStringLiteral("seAnzahl"));
    seAnzahl->setRange(TPrintJob::MinSheets, TPrintJob::MaxSheets);
    seAnzahl->setValue(1);
    seAnzahl->setGeometry(104, 24, 60, 23);
    Label8->setBuddy(seAnzahl);
    labAnzahl = NewLabel(GroupBox1, "labAnzahl", QStringLiteral("entspricht %d Visitenkarten"),
                         QRect(10, 58, 315, 17));
    // The stock beside the number of its sheets: what the number of cards depends on.
    BtnKartenbogenDrucken = NewButton(GroupBox1, "BtnKartenbogenDrucken",
                                      QStringLiteral("Kartenbo&gen…"), QRect(175, 23, 150, 25));
    cbBeidseitigAutomatisch = new QCheckBox(QStringLiteral("&Beidseitig automatisch"), GroupBox1);
    cbBeidseitigAutomatisch->setObjectName(QStringLiteral("cbBeidseitigAutomatisch"));
    cbBeidseitigAutomatisch->setGeometry(10, 76, 315, 19);
    cbBeidseitigAutomatisch->setToolTip(
        QStringLiteral("Beide Seiten in einem Durchgang durch die Duplexeinheit des Druckers "
                       "(nicht jede nimmt Karton)"));
    cbBeidseitigAutomatisch->hide();

    CreatePeopleGroup();

    gbDruckbereich = NewGroup(Panel(), "gbDruckbereich", QStringLiteral("Druckposition"),
                              QRect(16, 250, 337, 60));
    BtnTestseiteDrucken = NewButton(gbDruckbereich, "BtnTestseiteDrucken",
                                    QStringLiteral("&Testseite drucken"), QRect(10, 24, 141, 25));
    BtnDruckpositionAnpassen =
        NewButton(gbDruckbereich, "BtnDruckpositionAnpassen",
                  QStringLiteral("Druck&position anpassen"), QRect(162, 24, 163, 25));
    lblPosX = NewLabel(gbDruckbereich, "lblPosX", QString(), QRect(16, 74, 207, 28));
    lblPosX->setWordWrap(true);
    lblPosY = NewLabel(gbDruckbereich, "lblPosY", QString(), QRect(16, 109, 207, 28));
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
    lblMassstab = NewLabel(gbDruckbereich, "lblMassstab", QString(), QRect(16, 0, 207, 28));
    lblMassstab->setWordWrap(true);
    BtnMassstabZurueck = NewArrowButton(gbDruckbereich, "BtnMassstabZurueck", Qt::NoArrow,
                                        QStringLiteral("Maßstabskorrektur aufheben"), {259, 0});
    BtnMassstabZurueck->setText(QStringLiteral("1:1"));
    BtnMassstabZurueck->setFixedWidth(31);
    // For two-sided cards: a switch above each side's offsets, the back's below the front's.
    rbDruckPosVorderseite = new QRadioButton(QStringLiteral("V&orderseite"), gbDruckbereich);
    rbDruckPosVorderseite->setObjectName(QStringLiteral("rbDruckPosVorderseite"));
    rbDruckPosVorderseite->setGeometry(16, 52, 207, 20);
    rbDruckPosVorderseite->setChecked(true);
    rbDruckPosRueckseite = new QRadioButton(QStringLiteral("R&ückseite"), gbDruckbereich);
    rbDruckPosRueckseite->setObjectName(QStringLiteral("rbDruckPosRueckseite"));
    rbDruckPosRueckseite->setGeometry(16, 142, 207, 20);
    lblPosBackX = NewLabel(gbDruckbereich, "lblPosBackX", QString(), QRect(16, 164, 207, 28));
    lblPosBackX->setWordWrap(true);
    lblPosBackY = NewLabel(gbDruckbereich, "lblPosBackY", QString(), QRect(16, 199, 207, 28));
    lblPosBackY->setWordWrap(true);

    LayoutPositionGroup();

    lblKeinDrucker = NewLabel(gbDrucker, "lblKeinDrucker", QString(), QRect(10, 80, 315, 17));
    lblKeinDrucker->hide();
    for (const auto &[id, def] : PrintPageTexts)
        FContext.Form.RegisterText(QString::fromLatin1(id), QString::fromUtf8(def));
    // Known from the start, so that the translators' text file carries the dialog's texts.
    RegisterTextTable(TCalibrationDialog::Texts());
    RegisterTextTable(TSheetDialog::Texts());

    connect(cbDrucker, &QComboBox::activated, this, &TPrintPage::cbDruckerChange);
    connect(BtnEigenschaften, &QPushButton::clicked, this, &TPrintPage::BtnEigenschaftenClick);
    connect(seAnzahl, &QSpinBox::valueChanged, this, &TPrintPage::seAnzahlChange);
    connect(BtnTestseiteDrucken, &QPushButton::clicked, this,
            &TPrintPage::BtnTestseiteDruckenClick);
    connect(BtnDruckpositionAnpassen, &QPushButton::clicked, this,
            &TPrintPage::BtnDruckpositionAnpassenClick);
    connect(BtnDruckPosUp, &QToolButton::clicked, this, &TPrintPage::BtnDruckPosUpClick);
    connect(BtnDruckPosDown, &QToolButton::clicked, this, &TPrintPage::BtnDruckPosDownClick);
    connect(BtnDruckPosLeft, &QToolButton::clicked, this, &TPrintPage::BtnDruckPosLeftClick);
    connect(BtnDruckPosRight, &QToolButton::clicked, this, &TPrintPage::BtnDruckPosRightClick);
    connect(BtnDruckPosCenter, &QToolButton::clicked, this, &TPrintPage::BtnDruckPosCenterClick);
    connect(BtnMassstabZurueck, &QToolButton::clicked, this,
            &TPrintPage::BtnMassstabZurueckClick);
    connect(BtnKalibrieren, &QPushButton::clicked, this, &TPrintPage::BtnKalibrierenClick);
    connect(BtnKartenbogenDrucken, &QPushButton::clicked, this,
            &TPrintPage::BtnKartenbogenDruckenClick);

    AddAdvert("imgWerbungDrucken");
}

void TPrintPage::CreatePeopleGroup()
{
    gbKartenJePerson = NewGroup(Panel(), "gbKartenJePerson", TeamTexts::Text("ID_TEAMDRUCK"),
                                QRect(16, PeopleGroupTop, 337, PeopleGroupHeight));
    laKartenJePerson = NewLabel(gbKartenJePerson, "laKartenJePerson",
                                TeamTexts::Text("ID_KARTENJEPERSON"), QRect(10, 25, 110, 17));
    cbKartenJePerson = new QComboBox(gbKartenJePerson);
    cbKartenJePerson->setObjectName(QStringLiteral("cbKartenJePerson"));
    laKartenJePerson->setBuddy(cbKartenJePerson);
    for (const char *id : {"ID_GANZERBOGEN", "ID_EINEKARTE", "ID_MEHREREKARTEN"})
        cbKartenJePerson->addItem(TeamTexts::Text(id));
    seKartenJePerson = new QSpinBox(gbKartenJePerson);
    seKartenJePerson->setObjectName(QStringLiteral("seKartenJePerson"));
    seKartenJePerson->setRange(2, MaxCardsPerPerson);
    seKartenJePerson->setValue(2);
    seKartenJePerson->setEnabled(false);
    connect(cbKartenJePerson, &QComboBox::currentIndexChanged, this, [this](int index) {
        seKartenJePerson->setEnabled(index == SeveralCards && !FPrinting);
        ShowPeople();
    });
    connect(seKartenJePerson, &QSpinBox::valueChanged, this, [this] { ShowPeople(); });
    gbKartenJePerson->hide();
    LayoutPeopleGroup();
}

// The choice right of its caption, the number of cards at the end of the row.
void TPrintPage::LayoutPeopleGroup()
{
    constexpr int right = 325, spinWidth = 52, gap = 4, top = 21;
    const int captionWidth = std::max(110, laKartenJePerson->sizeHint().width());
    laKartenJePerson->setGeometry(10, top + 4, captionWidth, 17);
    seKartenJePerson->setGeometry(right - spinWidth, top, spinWidth, 23);
    const int comboLeft = 10 + captionWidth + gap;
    cbKartenJePerson->setGeometry(comboLeft, top, seKartenJePerson->x() - gap - comboLeft, 23);
}

void TPrintPage::ApplyPeopleTexts()
{
    gbKartenJePerson->setTitle(TeamTexts::Text("ID_TEAMDRUCK"));
    laKartenJePerson->setText(TeamTexts::Text("ID_KARTENJEPERSON"));
    const char *items[] = {"ID_GANZERBOGEN", "ID_EINEKARTE", "ID_MEHREREKARTEN"};
    for (int i = 0; i < 3; ++i)
        cbKartenJePerson->setItemText(i, TeamTexts::Text(items[i]));
    seKartenJePerson->setAccessibleName(TeamTexts::Text("ID_MEHREREKARTEN"));
    LayoutPeopleGroup();
}

int TPrintPage::CardsPerPerson() const
{
    switch (cbKartenJePerson->currentIndex()) {
    case OneCard:
        return 1;
    case SeveralCards:
        return seKartenJePerson->value();
    default:
        return 0;
    }
}

int TPrintPage::SheetsForList() const
{
    if (!HasDoc() || Doc().People().isEmpty())
        return 0;
    return SheetsForPeople(int(Doc().People().size()), CardsPerPerson(),
                           Doc().Bogenlayout().SlotCount());
}

// With a list the number of sheets is the list's: shown in the sheet count, which is then no
// choice, and said as "3 Bögen für 7 Personen" below it. Without one the user's own count
// comes back.
void TPrintPage::ShowPeople()
{
    if (!HasDoc())
        return;
    const bool team = !Doc().People().isEmpty();
    if (team != FPeopleShown) {
        FPeopleShown = team;
        if (team)
            FOwnSheets = seAnzahl->value();
        gbKartenJePerson->setVisible(team);
        const QRect g = gbDruckbereich->geometry();
        gbDruckbereich->move(g.x(), team ? PeopleGroupTop + PeopleGroupHeight + GroupGap
                                         : PeopleGroupTop);
        LayoutPositionGroup();
    }
    if (team) {
        const int sheets = SheetsForList();
        seAnzahl->setRange(sheets, sheets);
        seAnzahl->setValue(sheets);
    } else if (seAnzahl->minimum() != TPrintJob::MinSheets ||
               seAnzahl->maximum() != TPrintJob::MaxSheets) {
        seAnzahl->setRange(TPrintJob::MinSheets, TPrintJob::MaxSheets);
        seAnzahl->setValue(FOwnSheets);
    }
    seAnzahl->setEnabled(!team && !FPrinting);
    seAnzahlChange();
}

TPrintOptions TPrintPage::RunOptions(int sheets) const
{
    TPrintOptions options{sheets, FPosition};
    if (HasDoc() && !Doc().People().isEmpty())
        options.CardsPerPerson = CardsPerPerson();
    return options;
}

void TPrintPage::FillPrinterList()
{
    TPrinterSupport &support = PrinterSupport();
    const QStringList printers = TPrinterSupport::InstalledPrinters();
    // Without a queue, printing goes into a PDF file.
    if (printers.isEmpty() && !support.IsPdfPrinter() && !support.IsPrinting())
        support.SelectPdfPrinter();
    cbDrucker->clear();
    for (const QString &name : printers)
        cbDrucker->addItem(name, name);
    cbDrucker->addItem(GetText(QStringLiteral("ID_PDFDRUCKER")), TPrinterSupport::PdfDeviceName());
    cbDrucker->setCurrentIndex(cbDrucker->findData(support.GetDeviceName()));

    const bool none = printers.isEmpty();
    lblKeinDrucker->setVisible(none);
    Label5->setVisible(!none);
    Label6->setVisible(!none);
    lblOrt->setVisible(!none);
    lblKommentar->setVisible(!none);
}

void TPrintPage::ShowPrinterInfo()
{
    TPrinterInfo info;
    PrinterSupport().GetPrinterInfo(info);
    lblOrt->setText(info.Location);
    lblKommentar->setText(info.Comment);
}

// The texts of the print page that the localiser cannot put on by control name: the PDF entry
// of the printer list, the no-printer line and the names the offset buttons announce to
// assistive technology (they show only arrows). Runs with every ShowOffsetLabels, so also
// after every change of language.
void TPrintPage::ApplyPrintPageTexts()
{
    const int pdfIndex = cbDrucker->findData(TPrinterSupport::PdfDeviceName());
    if (pdfIndex >= 0)
        cbDrucker->setItemText(pdfIndex, GetText(QStringLiteral("ID_PDFDRUCKER")));
    lblKeinDrucker->setText(GetText(QStringLiteral("ID_KEINDRUCKER")));
    const std::pair<QToolButton *, const char *> buttons[] = {
        {BtnDruckPosUp, "ID_DRUCKPOSOBEN"},     {BtnDruckPosDown, "ID_DRUCKPOSUNTEN"},
        {BtnDruckPosLeft, "ID_DRUCKPOSLINKS"},  {BtnDruckPosRight, "ID_DRUCKPOSRECHTS"},
        {BtnDruckPosCenter, "ID_DRUCKPOSNULL"}, {BtnMassstabZurueck, "ID_MASSSTABNULL"},
    };
    for (const auto &[button, id] : buttons)
        button->setAccessibleName(GetText(QString::fromLatin1(id)));
    BtnMassstabZurueck->setToolTip(GetText(QStringLiteral("ID_MASSSTABNULL")));
}

void TPrintPage::ShowOffsetLabels()
{
    const auto text = [this](float offset, const char *zero, const char *negative,
                             const char *positive) {
        return OffsetText([this](const QString &id) { return GetText(id); }, offset, zero,
                          negative, positive);
    };
    lblPosX->setText(text(FPosition.FrontX, "ID_DRUCKPOS1", "ID_DRUCKPOS2", "ID_DRUCKPOS3"));
    lblPosY->setText(text(FPosition.FrontY, "ID_DRUCKPOS4", "ID_DRUCKPOS5", "ID_DRUCKPOS6"));
    lblPosBackX->setText(
        text(FPosition.BackOffsetX(), "ID_DRUCKPOS1", "ID_DRUCKPOS2", "ID_DRUCKPOS3"));
    lblPosBackY->setText(
        text(FPosition.BackOffsetY(), "ID_DRUCKPOS4", "ID_DRUCKPOS5", "ID_DRUCKPOS6"));
    lblMassstab->setText(FormatText(QStringLiteral("ID_DRUCKMASSSTAB"),
                                    {double(FPosition.ScaleX) * 100.0,
                                     double(FPosition.ScaleY) * 100.0}));
    // Two lines of a larger system font need more than the design's height.
    for (QLabel *label : {lblPosX, lblPosY, lblPosBackX, lblPosBackY, lblMassstab})
        CaptionFit::FitWrappedHeight(label);
    ApplyPrintPageTexts();
    // The scale's row shows while a correction is in force.
    LayoutPositionGroup();
}

void TPrintPage::LoadPrintOffsets()
{
    FPosition = PrintPosition::Load(PrinterSupport().GetPrinterKey());
    ShowOffsetLabels();
}

void TPrintPage::SavePrintOffsets()
{
    PrintPosition::Save(PrinterSupport().GetPrinterKey(), FPosition);
}

void TPrintPage::seAnzahlChange()
{
    if (!HasDoc())
        return;
    const TBogenlayout &sheet = Doc().Bogenlayout();
    if (!Doc().People().isEmpty()) {
        labAnzahl->setText(
            TeamTexts::SheetsForPeopleText(seAnzahl->value(), int(Doc().People().size())));
    } else {
        const int cards = seAnzahl->value() * sheet.SlotCount();
        labAnzahl->setText(FormatText(QStringLiteral("ID_ANZKARTEN"), {qlonglong(cards)}));
    }
    // Which sheet the count is of: its name and measures where the pointer rests on the count
    // or on the button that changes the sheet (the card-type page shows them in full; a row of
    // their own here would leave the advert no room on a low page).
    const QString tip = TSheetDialog::Texts().Format("PageSheet", {sheet.Name}) + u'\n' +
                        TSheetDialog::Summary(sheet);
    labAnzahl->setToolTip(tip);
    BtnKartenbogenDrucken->setToolTip(tip);
}

void TPrintPage::BtnKartenbogenDruckenClick()
{
    if (FPrinting || !HasDoc())
        return;
    if (const std::optional<TBogenlayout> sheet =
            TSheetDialog::Choose(Doc().Bogenlayout(), DialogParent()))
        emit SheetChosen(*sheet);
}

void TPrintPage::EnableControls(bool enabled)
{
    emit ControlsEnabled(enabled);
    for (QWidget *w : std::initializer_list<QWidget *>{
             cbDrucker, BtnEigenschaften, BtnKalibrieren, seAnzahl, BtnKartenbogenDrucken,
             BtnTestseiteDrucken, BtnDruckpositionAnpassen, BtnDruckPosUp, BtnDruckPosDown,
             BtnDruckPosLeft, BtnDruckPosRight, BtnDruckPosCenter, BtnMassstabZurueck,
             rbDruckPosVorderseite, rbDruckPosRueckseite, cbKartenJePerson})
        w->setEnabled(enabled);
    seKartenJePerson->setEnabled(enabled && cbKartenJePerson->currentIndex() == SeveralCards);
    // The number of sheets is the list's while the card has one.
    if (enabled && HasDoc() && !Doc().People().isEmpty())
        seAnzahl->setEnabled(false);
    if (enabled)
        UpdateDuplexBox();
    else
        cbBeidseitigAutomatisch->setEnabled(false);
}

void TPrintPage::ShowPrintError(const QString &message)
{
    MessageDlg(message, TMsgDlgType::mtError, QMessageBox::Ok, DialogParent());
}

void TPrintPage::PrintCards()
{
    // The shortcut of the print item still works during the pause before the back pass.
    if (FPrinting || !HasDoc())
        return;
    // A list may need more sheets than a run prints: a thousand sheets would be no choice of
    // the user's, only the list's.
    if (const int needed = SheetsForList(); needed > TPrintJob::MaxSheets) {
        ShowPrintError(TeamTexts::Format("ID_ZUVIELEBOEGEN",
                                         {qlonglong(Doc().People().size()), qlonglong(needed),
                                          qlonglong(TPrintJob::MaxSheets)}));
        return;
    }
    // Ctrl+P may come while the field is still being typed in.
    seAnzahl->interpretText();
    const int sheets = seAnzahl->value();
    if (MessageDlg(FormatText(QStringLiteral("ID_DRUCK1"), {qlonglong(sheets)}),
                   TMsgDlgType::mtInformation, QMessageBox::Ok | QMessageBox::Cancel,
                   DialogParent()) != QMessageBox::Ok)
        return;
    if (!UseSheetPaper(Doc().Bogenlayout(), DialogParent()))
        return;
    QString error;
    {
        const TPrintRunState state(*DialogParent(), FPrinting,
                                   [this](bool enabled) { EnableControls(enabled); });
        try {
            RunPrintCards(sheets);
        } catch (const EZettaroError &e) {
            error = e.Message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!error.isEmpty()) {
        // A copy count left behind by the failed run would multiply the sheets of the next
        // run that sends its pages one by one.
        if (!PrinterSupport().IsPrinting())
            PrinterSupport().SetCopies(1);
        // Shown once everything is back, as the application's error handling would.
        ShowPrintError(error);
    }
}

void TPrintPage::RunPrintCards(int sheets)
{
    if (DuplexRun()) {
        RunDuplex(sheets);
        return;
    }
    TPrinterSupport &support = PrinterSupport();
    TPrintJob job(Doc(), RunOptions(sheets), support.GetMaxCopies());
    if (job.DriverCopies() > 0)
        support.SetCopies(qint16(job.DriverCopies()));
    const QString title = ApplicationTitle(*DialogParent());
    const std::vector<TPrintPass> &passes = job.Passes();
    if (support.IsPdfPrinter()) {
        // A file takes the whole run: one file asked for, the passes one after another as the
        // command line's export writes them. There is no stack to turn between them.
        const bool printed = PrintDocument(
            DialogParent(), title, [&job, &passes](TScaleCanvas &canvas, TPrintDocument &document) {
                const auto newPage = [&document] {
                    document.NewPage();
                    return true;
                };
                for (const TPrintPass &pass : passes) {
                    if (&pass != &passes.front())
                        newPage();
                    job.DrawPass(canvas, pass, newPage);
                }
            });
        support.SetCopies(1);
        if (printed) {
            FContext.HelpWindow->ShowPage(4);
            FContext.HelpWindow->ShowPage(6);
        }
        return;
    }
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const TPrintPass &pass = passes[i];
        if (pass.AfterTurn) {
            Pause(BackPassPauseMs);
            if (MessageDlg(GetText(QStringLiteral("ID_DRUCK2")), TMsgDlgType::mtInformation,
                           QMessageBox::Ok | QMessageBox::Cancel,
                           DialogParent()) != QMessageBox::Ok)
                continue;
        }
        const bool printed = PrintDocument(
            DialogParent(), title, [&job, &pass](TScaleCanvas &canvas, TPrintDocument &document) {
                job.DrawPass(canvas, pass, [&document] {
                    document.NewPage();
                    return true;
                });
            });
        if (!printed && i == 0) {
            // The PDF file was not chosen: nothing was printed.
            support.SetCopies(1);
            return;
        }
    }
    support.SetCopies(1);
    FContext.HelpWindow->ShowPage(4);
    FContext.HelpWindow->ShowPage(6);
}

// Fronts and backs interleaved in one job with "sides=two-sided-long-edge": no pause and no
// question, the duplex unit turns the sheets. Every sheet is a page of its own, since copies
// made by the driver would repeat the pair of pages, not the sheet.
void TPrintPage::RunDuplex(int sheets)
{
    TPrinterSupport &support = PrinterSupport();
    TPrintJob job(Doc(), RunOptions(sheets));
    support.SetCopies(1);
    {
        const TFpuAfterDocument fpu;
        PrintLongEdgeDuplex(support, ApplicationTitle(*DialogParent()), job.Sheets(),
                            Doc().Bogenlayout(), job.Geometry(0), job.Geometry(1),
                            [&job](TScaleCanvas &canvas, std::uint8_t side) {
                                job.DrawSheet(canvas, side);
                            });
    }
    FContext.HelpWindow->ShowPage(4);
    FContext.HelpWindow->ShowPage(6);
}

bool TPrintPage::DuplexRun() const
{
    return FTwoSided && HasDoc() && Doc().MitRueckseite() && cbBeidseitigAutomatisch->isChecked() &&
           QueueTurnsSheets();
}

bool TPrintPage::QueueTurnsSheets() const
{
    // Asking CUPS can mean a request to the print server: the answer is kept for the queue it
    // was given for, and asked again only for another queue.
    const QString device = PrinterSupport().GetDeviceName();
    if (device != FDuplexAskedFor) {
        FDuplexSupported = PrinterSupport().SupportsLongEdgeDuplex();
        FDuplexAskedFor = device;
    }
    return FDuplexSupported;
}

void TPrintPage::UpdateDuplexBox()
{
    const bool can = FTwoSided && QueueTurnsSheets();
    if (!can)
        cbBeidseitigAutomatisch->setChecked(false);
    cbBeidseitigAutomatisch->setEnabled(can);
    cbBeidseitigAutomatisch->setVisible(FTwoSided);
}

void TPrintPage::BtnTestseiteDruckenClick()
{
    if (FPrinting || !HasDoc())
        return;
    if (MessageDlg(GetText(QStringLiteral("ID_TESTDRUCK1")), TMsgDlgType::mtInformation,
                   QMessageBox::Ok | QMessageBox::Cancel, DialogParent()) != QMessageBox::Ok)
        return;
    if (!UseSheetPaper(Doc().Bogenlayout(), DialogParent()))
        return;
    QString error;
    {
        // The test page leaves the controls as they are.
        const TPrintRunState state(*DialogParent(), FPrinting, {});
        try {
            TPrintJob job(Doc(), {1, FPosition});
            PrinterSupport().SetCopies(1);
            PrintDocument(
                DialogParent(), ApplicationTitle(*DialogParent()),
                [&job](TScaleCanvas &canvas, TPrintDocument &) { job.DrawTestPage(canvas); });
        } catch (const EZettaroError &e) {
            error = e.Message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!error.isEmpty())
        ShowPrintError(error);
}

void TPrintPage::cbDruckerChange()
{
    TPrinterSupport &support = PrinterSupport();
    const QString device = cbDrucker->currentData().toString();
    try {
        if (device == TPrinterSupport::PdfDeviceName())
            support.SelectPdfPrinter();
        else if (!support.SelectPrinter(device))
            // The queue went away since the list was filled: the list shows what is there.
            FillPrinterList();
        support.ResetDeviceMode();
    } catch (const EZettaroError &e) {
        ShowPrintError(e.Message());
    }
    ShowPrinterInfo();
    LoadPrintOffsets();
    // A choice made for one printer's duplex unit is no choice for another's.
    cbBeidseitigAutomatisch->setChecked(false);
    UpdateDuplexBox();
}

void TPrintPage::BtnEigenschaftenClick()
{
    try {
        PrinterSupport().EditProperties(DialogParent());
    } catch (const EZettaroError &e) {
        ShowPrintError(e.Message());
    }
}

void TPrintPage::BtnDruckpositionAnpassenClick()
{
    FExpanded = gbDruckbereich->height() == PositionGroupClosed;
    LayoutPositionGroup();
}

void TPrintPage::LayoutPositionGroup()
{
    const bool both = FTwoSided && FExpanded;
    const bool scaled = FPosition.ScaleX != 1.0f || FPosition.ScaleY != 1.0f;
    const int height = (!FExpanded ? PositionGroupClosed
                        : both     ? PositionGroupOpenBothSides
                                   : PositionGroupOpen) +
                       (FExpanded && scaled ? ScaleRowHeight : 0);
    const int scaleTop = both ? ScaleRowTopBothSides : ScaleRowTop;
    lblMassstab->move(lblMassstab->x(), scaleTop);
    BtnMassstabZurueck->move(BtnMassstabZurueck->x(), scaleTop + 3);
    const QRect g = gbDruckbereich->geometry();
    gbDruckbereich->setGeometry(g.x(), g.y(), g.width(), height);
    ShowOffsetControls(*gbDruckbereich);
    for (QWidget *w : std::initializer_list<QWidget *>{rbDruckPosVorderseite, rbDruckPosRueckseite,
                                                       lblPosBackX, lblPosBackY})
        w->setVisible(both);
    // The advert keeps below the group, smaller or not at all where the page is too low.
    if (Advert()) {
        Advert()->setVisible(HasAdvertPicture());
        PlaceAdvertBelow(gbDruckbereich);
    }
}

bool TPrintPage::MovesBack() const
{
    return FTwoSided && rbDruckPosRueckseite->isChecked();
}

void TPrintPage::ShowSides(bool twoSided)
{
    FTwoSided = twoSided;
    LayoutPositionGroup();
    UpdateDuplexBox();
}

void TPrintPage::ChangeOffsets(float dx, float dy)
{
    // The back's offsets are set one axis at a time: an axis never moved keeps following the
    // front's.
    if (MovesBack()) {
        if (dx != 0.0f)
            FPosition.BackX = PrintPosition::ClampOffset(FPosition.BackOffsetX() + dx);
        if (dy != 0.0f)
            FPosition.BackY = PrintPosition::ClampOffset(FPosition.BackOffsetY() + dy);
    } else {
        if (dx != 0.0f)
            FPosition.FrontX = PrintPosition::ClampOffset(FPosition.FrontX + dx);
        if (dy != 0.0f)
            FPosition.FrontY = PrintPosition::ClampOffset(FPosition.FrontY + dy);
    }
    // The print moves in this run even when the store refuses to keep the offsets.
    WriteSettings(DialogParent(), [this] { SavePrintOffsets(); });
    ShowOffsetLabels();
}

void TPrintPage::BtnDruckPosUpClick()
{
    ChangeOffsets(0.0f, -OffsetStep);
}

void TPrintPage::BtnDruckPosDownClick()
{
    ChangeOffsets(0.0f, OffsetStep);
}

void TPrintPage::BtnDruckPosLeftClick()
{
    ChangeOffsets(-OffsetStep, 0.0f);
}

void TPrintPage::BtnDruckPosRightClick()
{
    ChangeOffsets(OffsetStep, 0.0f);
}

void TPrintPage::BtnDruckPosCenterClick()
{
    if (MovesBack()) {
        FPosition.BackX = 0.0f;
        FPosition.BackY = 0.0f;
    } else {
        FPosition.FrontX = 0.0f;
        FPosition.FrontY = 0.0f;
    }
    WriteSettings(DialogParent(), [this] { SavePrintOffsets(); });
    ShowOffsetLabels();
}

// The scale correction belongs to both sides: it is lifted on its own, not by a side's "0".
void TPrintPage::BtnMassstabZurueckClick()
{
    FPosition.ScaleX = 1.0f;
    FPosition.ScaleY = 1.0f;
    WriteSettings(DialogParent(), [this] { SavePrintOffsets(); });
    ShowOffsetLabels();
}

void TPrintPage::Activated()
{
    ShowPrinterInfo();
    LoadPrintOffsets();
    seAnzahlChange();
    if (HasDoc())
        ShowSides(Doc().MitRueckseite());
    ShowPeople();
}

// The card count follows a card opened or made new while the page is shown, and the sheets a
// list of people.
void TPrintPage::UpdateControls()
{
    seAnzahlChange();
    ShowPeople();
}

void TPrintPage::TextsApplied()
{
    // The texts with numbers in them.
    seAnzahlChange();
    ShowOffsetLabels();
    // Captions and buttons that a larger system font makes wider get the room they need.
    CaptionFit::FitCaptionColumn({Label3, Label5, Label6}, 90);
    CaptionFit::FitCaptionColumn({Label8}, 104);
    // The sheet button right of the number of sheets, wherever a wider caption put that.
    {
        const int left = seAnzahl->geometry().right() + 11;
        const int right = GroupBox1->width() - 13;
        const int width = std::max(right - left + 1, BtnKartenbogenDrucken->sizeHint().width());
        BtnKartenbogenDrucken->setGeometry(right + 1 - width, BtnKartenbogenDrucken->y(), width,
                                           BtnKartenbogenDrucken->height());
    }
    CaptionFit::FitButtonRow(BtnTestseiteDrucken, BtnDruckpositionAnpassen, 11);
    CaptionFit::FitButtonRow(BtnEigenschaften, BtnKalibrieren, 10);
    ApplyPeopleTexts();
}

QList<QWidget *> TPrintPage::TabOrder() const
{
    // The offset buttons as they sit, the arrows in a cross round the centre.
    return {cbDrucker,
            BtnEigenschaften,
            BtnKalibrieren,
            seAnzahl,
            BtnKartenbogenDrucken,
            cbBeidseitigAutomatisch,
            cbKartenJePerson,
            seKartenJePerson,
            BtnTestseiteDrucken,
            BtnDruckpositionAnpassen,
            rbDruckPosVorderseite,
            rbDruckPosRueckseite,
            BtnDruckPosUp,
            BtnDruckPosLeft,
            BtnDruckPosCenter,
            BtnDruckPosRight,
            BtnDruckPosDown,
            BtnMassstabZurueck};
}

void TPrintPage::SetOffsets(float x, float y)
{
    FPosition.FrontX = x;
    FPosition.FrontY = y;
    ShowOffsetLabels();
}

void TPrintPage::BtnKalibrierenClick()
{
    if (FPrinting || !HasDoc())
        return;
    TCalibrationDialog dialog(
        PrinterSupport().GetPrinterKey(), FPosition, Doc().Bogenlayout(), Doc().MitRueckseite(),
        [this, &dialog](TCalibrationPrint what, const TPrintPosition &position) {
            return PrintCalibration(&dialog, what, position);
        },
        DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog stored the position; it applies in this run even where the store refused.
    FPosition = dialog.Position();
    ShowOffsetLabels();
}

bool TPrintPage::PrintCalibration(QWidget *parent, TCalibrationPrint what,
                                  const TPrintPosition &position)
{
    if (FPrinting)
        return false;
    const auto ask = [parent](const QString &text) {
        return MessageDlg(text, TMsgDlgType::mtInformation, QMessageBox::Ok | QMessageBox::Cancel,
                          parent) == QMessageBox::Ok;
    };
    // The reading scales go on plain paper, as the test page; the registration print on card
    // stock, with the questions of a run.
    if (!ask(what == TCalibrationPrint::ReadingScales
                 ? GetText(QStringLiteral("ID_TESTDRUCK1"))
                 : FormatText(QStringLiteral("ID_DRUCK1"), {qlonglong(1)})))
        return false;
    const TBogenlayout sheet = Doc().Bogenlayout();
    if (!UseSheetPaper(sheet, parent))
        return false;
    const QString title = ApplicationTitle(*DialogParent());
    TPrinterSupport &support = PrinterSupport();
    QString error;
    bool printed = false;
    {
        const TPrintRunState state(*DialogParent(), FPrinting, {});
        try {
            support.SetCopies(1);
            if (what == TCalibrationPrint::ReadingScales) {
                printed = PrintDocument(parent, title, [&](TScaleCanvas &canvas, TPrintDocument &) {
                    ResetForPass(canvas, position.FrontPass(), sheet);
                    DrawReadingScales(canvas, sheet);
                });
            } else if (DuplexRun()) {
                const TFpuAfterDocument fpu;
                PrintLongEdgeDuplex(support, title, 1, sheet, position.FrontPass(),
                                    position.BackPass(),
                                    [&sheet](TScaleCanvas &canvas, std::uint8_t side) {
                                        if (side == 0)
                                            DrawRegistrationMain(canvas, sheet);
                                        else
                                            DrawRegistrationVernier(canvas, sheet);
                                    });
                printed = true;
            } else if (PrintDocument(parent, title, [&](TScaleCanvas &canvas, TPrintDocument &) {
                           ResetForPass(canvas, position.FrontPass(), sheet);
                           DrawRegistrationMain(canvas, sheet);
                       })) {
                Pause(BackPassPauseMs);
                printed = ask(GetText(QStringLiteral("ID_DRUCK2"))) &&
                          PrintDocument(parent, title, [&](TScaleCanvas &canvas, TPrintDocument &) {
                              ResetForPass(canvas, position.BackPass(), sheet);
                              DrawRegistrationVernier(canvas, sheet);
                          });
            }
        } catch (const EZettaroError &e) {
            error = e.Message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!error.isEmpty()) {
        MessageDlg(error, TMsgDlgType::mtError, QMessageBox::Ok, parent);
        return false;
    }
    return printed;
}
