// The print page: printer, number of sheets and print position, the test page and the print
// run with its back-side pass.

#include "FMaster.h"

#include "FMasterPrivate.h"
#include "uCaptionFit.h"

#include "base/ZettaroError.h"
#include "base/uFpu.h"
#include "drawing/uDefaultView.h"
#include "drawing/uScaler.h"
#include "model/uDocument.h"
#include "printing/uPrinterSupport.h"
#include "settings/uHMRegistry.h"
#include "windows/FHelpWindow.h"
#include "windows/uMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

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

// Texts of the print page that no control's caption carries, with their German defaults.
constexpr std::pair<const char *, const char *> PrintPageTexts[] = {
    {"ID_PDFDRUCKER", "PDF-Datei"},
    {"ID_KEINDRUCKER", "Es ist kein Drucker installiert."},
    {"ID_DRUCKPOSOBEN", "Ausdruck nach oben verschieben"},
    {"ID_DRUCKPOSUNTEN", "Ausdruck nach unten verschieben"},
    {"ID_DRUCKPOSLINKS", "Ausdruck nach links verschieben"},
    {"ID_DRUCKPOSRECHTS", "Ausdruck nach rechts verschieben"},
    {"ID_DRUCKPOSNULL", "Verschiebung auf 0 setzen"},
};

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

float ClampOffset(float v)
{
    return v < -20.0f ? -20.0f : (v > 20.0f ? 20.0f : v);
}

// Everything a print run changes on the window, undone on every way out: the controls, the
// busy cursor, and a window that must not close while the run still uses it (the pause before
// the back pass keeps the event loop running).
class TPrintRunState : public QObject
{
public:
    TPrintRunState(TMaster &master, bool &running, bool disableControls)
        : FMaster(master), FRunning(running), FDisable(disableControls)
    {
        FRunning = true;
        if (FDisable)
            FMaster.EnableControls(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FMaster.installEventFilter(this);
    }
    ~TPrintRunState() override
    {
        FMaster.removeEventFilter(this);
        QApplication::restoreOverrideCursor();
        if (FDisable)
            FMaster.EnableControls(true);
        FRunning = false;
    }
    TPrintRunState(const TPrintRunState &) = delete;
    TPrintRunState &operator=(const TPrintRunState &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &FMaster && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    TMaster &FMaster;
    bool &FRunning;
    bool FDisable;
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

// One document on the current printer: pages drawn by draw, a new page between two of them,
// the canvas in millimetres from the paper's edge moved by the print offsets. False when the
// PDF pseudo-printer's file dialog was cancelled (nothing printed).
bool PrintDocument(QWidget *parent, const QString &title, int pages, float offsetX, float offsetY,
                   const std::function<void(TScaleCanvas &)> &draw)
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
        canvas.Reset(stPrinter);
        canvas.SetOriginX(offsetX);
        canvas.SetOriginY(offsetY);
        for (int i = 0; i < pages; ++i) {
            draw(canvas);
            if (i < pages - 1)
                document.NewPage();
        }
    }
    SetFpuControlWord();
    document.End();
    return true;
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
    seAnzahl = new TSheetCountEdit(GroupBox1);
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

    ShowOffsetControls(*gbDruckbereich);

    lblKeinDrucker = NewPrintLabel(gbDrucker, "lblKeinDrucker", QString(), QRect(10, 80, 315, 17));
    lblKeinDrucker->hide();
    for (const auto &[id, def] : PrintPageTexts)
        RegisterText(QString::fromLatin1(id), QString::fromUtf8(def));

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
    for (const char *name : {"Label5", "Label6"})
        if (auto *label = gbDrucker->findChild<QLabel *>(QString::fromLatin1(name)))
            label->setVisible(!none);
    lblOrt->setVisible(!none);
    lblKommentar->setVisible(!none);
}

void TMaster::ShowPrinterInfo()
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
void TMaster::ApplyPrintPageTexts()
{
    const int pdfIndex = cbDrucker->findData(TPrinterSupport::PdfDeviceName());
    if (pdfIndex >= 0)
        cbDrucker->setItemText(pdfIndex, GetText(QStringLiteral("ID_PDFDRUCKER")));
    lblKeinDrucker->setText(GetText(QStringLiteral("ID_KEINDRUCKER")));
    const std::pair<QToolButton *, const char *> buttons[] = {
        {BtnDruckPosUp, "ID_DRUCKPOSOBEN"},     {BtnDruckPosDown, "ID_DRUCKPOSUNTEN"},
        {BtnDruckPosLeft, "ID_DRUCKPOSLINKS"},  {BtnDruckPosRight, "ID_DRUCKPOSRECHTS"},
        {BtnDruckPosCenter, "ID_DRUCKPOSNULL"},
    };
    for (const auto &[button, id] : buttons)
        button->setAccessibleName(GetText(QString::fromLatin1(id)));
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
    // Two lines of a larger system font need more than the design's height.
    CaptionFit::FitWrappedHeight(lblPosX);
    CaptionFit::FitWrappedHeight(lblPosY);
    ApplyPrintPageTexts();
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

void TMaster::ShowPrintError(const QString &message)
{
    MessageDlg(message, TMsgDlgType::mtError, QMessageBox::Ok, this);
}

void TMaster::PrintCards()
{
    // The shortcut of the print item still works during the pause before the back pass.
    if (FPrinting || !FDoc)
        return;
    // Ctrl+P may come while the field is still being typed in.
    seAnzahl->interpretText();
    const int sheets = seAnzahl->value();
    if (MessageDlg(FormatText(QStringLiteral("ID_DRUCK1"), {qlonglong(sheets)}),
                   TMsgDlgType::mtInformation, QMessageBox::Ok | QMessageBox::Cancel,
                   this) != QMessageBox::Ok)
        return;
    QString error;
    {
        const TPrintRunState state(*this, FPrinting, true);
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

void TMaster::RunPrintCards(int sheets)
{
    TPrinterSupport &support = PrinterSupport();
    TPrintView view;
    // The driver makes the copies where it can take them; each pass then sends one page.
    const TCopiesPlan plan = PlanCopies(sheets, support.GetMaxCopies());
    if (plan.Copies > 0)
        support.SetCopies(qint16(plan.Copies));
    const int pages = plan.Pages;
    const QString title = ApplicationTitle(*this);
    const auto sheet = [this, &view](std::uint8_t side) {
        return [this, &view, side](TScaleCanvas &canvas) { view.DrawSheet(canvas, *FDoc, side); };
    };
    if (!PrintDocument(this, title, pages, FOffsetX, FOffsetY, sheet(0))) {
        // The PDF file was not chosen: nothing was printed.
        support.SetCopies(1);
        return;
    }
    if (FDoc->MitRueckseite()) {
        Pause(BackPassPauseMs);
        if (MessageDlg(GetText(QStringLiteral("ID_DRUCK2")), TMsgDlgType::mtInformation,
                       QMessageBox::Ok | QMessageBox::Cancel, this) == QMessageBox::Ok)
            PrintDocument(this, title, pages, FOffsetX, FOffsetY, sheet(1));
    }
    support.SetCopies(1);
    FHelpWindow->ShowPage(4);
    FHelpWindow->ShowPage(6);
}

void TMaster::BtnTestseiteDruckenClick()
{
    if (FPrinting || !FDoc)
        return;
    if (MessageDlg(GetText(QStringLiteral("ID_TESTDRUCK1")), TMsgDlgType::mtInformation,
                   QMessageBox::Ok | QMessageBox::Cancel, this) != QMessageBox::Ok)
        return;
    QString error;
    {
        // The test page leaves the controls as they are.
        const TPrintRunState state(*this, FPrinting, false);
        try {
            TPrintView view;
            PrinterSupport().SetCopies(1);
            PrintDocument(
                this, ApplicationTitle(*this), 1, FOffsetX, FOffsetY,
                [this, &view](TScaleCanvas &canvas) { view.DrawTestPage(canvas, *FDoc); });
        } catch (const EZettaroError &e) {
            error = e.Message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!error.isEmpty())
        ShowPrintError(error);
}

void TMaster::cbDruckerChange()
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
}

void TMaster::BtnEigenschaftenClick()
{
    try {
        PrinterSupport().EditProperties(this);
    } catch (const EZettaroError &e) {
        ShowPrintError(e.Message());
    }
}

void TMaster::BtnDruckpositionAnpassenClick()
{
    const QRect g = gbDruckbereich->geometry();
    gbDruckbereich->setGeometry(g.x(), g.y(), g.width(), g.height() == 60 ? 150 : 60);
    ShowOffsetControls(*gbDruckbereich);
}

void TMaster::ChangeOffsets(float dx, float dy)
{
    // Only the offset a button moves is clamped: values read from the store stay as they are.
    if (dx != 0.0f)
        FOffsetX = ClampOffset(FOffsetX + dx);
    if (dy != 0.0f)
        FOffsetY = ClampOffset(FOffsetY + dy);
    // The print moves in this run even when the store refuses to keep the offsets.
    WriteSettings(this, [this] { SavePrintOffsets(); });
    ShowOffsetLabels();
}

void TMaster::BtnDruckPosUpClick()
{
    ChangeOffsets(0.0f, -0.5f);
}

void TMaster::BtnDruckPosDownClick()
{
    ChangeOffsets(0.0f, 0.5f);
}

void TMaster::BtnDruckPosLeftClick()
{
    ChangeOffsets(-0.5f, 0.0f);
}

void TMaster::BtnDruckPosRightClick()
{
    ChangeOffsets(0.5f, 0.0f);
}

void TMaster::BtnDruckPosCenterClick()
{
    FOffsetX = 0.0f;
    FOffsetY = 0.0f;
    WriteSettings(this, [this] { SavePrintOffsets(); });
    ShowOffsetLabels();
}
