/*
 * Runs a printer calibration of up to three steps in a stacked widget. The front step reads the
 * front's placement off printed scales; the back step reads the back's registration and exists
 * only for two-sided sheets; the check step makes a trial print before saving. Every change of a
 * reading goes through Recalculate, which passes the readings to the calibration routines, keeps
 * the front and combined results in FFront, FScaled and FResult, rewrites the result texts and
 * enables the buttons. Each print is made at FResult and becomes the origin of the readings taken
 * on it, so those fields go back to zero.
 */
#include "wizard/FCalibrationDialog.h"

#include "images/uWerbung.h"
#include "localisation/ulocalize.h"
#include "printing/uCalibration.h"
#include "wizard/uSettingsWrites.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// German defaults, looked up by key. The format entries take their printf-style arguments in the
// order ShowStep and Recalculate pass them: StepTitle gets two integers and a text, and the offset
// texts get two doubles.
constexpr TDefaultText CalibrationTexts[] = {
    {"Caption", "Drucker kalibrieren"},
    {"StepTitle", "Schritt %d von %d: %s"},
    {"FrontTitle", "Lage der Vorderseite"},
    {"FrontHelp",
     "Drucken Sie die Messskalen auf ein normales Blatt. Legen Sie es genau auf einen "
     "Visitenkartenbogen und halten Sie beide gegen das Licht. Lesen Sie an der Ecke oben links "
     "ab, wo die Perforation jede Skala kreuzt (plus ist rechts und unten)."},
    {"PrintScales", "Messskalen drucken"},
    {"Horizontal", "waagrecht"},
    {"Vertical", "senkrecht"},
    {"TopLeft", "Oben links:"},
    {"BottomRight", "Unten rechts:"},
    {"WithOpposite", "Auch unten rechts abgelesen (misst den Maßstab)"},
    {"FrontResult", "Vorderseite: %.2f mm waagrecht, %.2f mm senkrecht"},
    {"ScaleError", "Maßstabsfehler des Druckers: %.2f %% waagrecht, %.2f %% senkrecht"},
    {"ScaleSmall", "Abweichungen bis %.1f %% bleiben unkorrigiert."},
    {"ScaleTooLarge",
     "Der Ausdruck ist mehr als %.0f %% verkleinert oder vergrößert. Stellen Sie im "
     "Druckertreiber die tatsächliche Größe ein (nicht „An Seite anpassen“)."},
    {"ApplyScale", "Maßstab korrigieren"},
    {"Outside",
     "Eine Ablesung liegt außerhalb der Skalen. Schließen Sie den Dialog, verschieben Sie den "
     "Ausdruck mit den Pfeiltasten und drucken Sie die Skalen erneut."},
    {"BackTitle", "Passer der Rückseite"},
    {"BackHelp",
     "Drucken Sie den Passerdruck auf einen Visitenkartenbogen: erst die Vorderseite, dann den "
     "gewendeten Bogen, wie beim Drucken der Karten. Suchen Sie gegen das Licht an der Ecke oben "
     "links die kurze Noniuslinie, die genau auf eine Hauptlinie trifft."},
    {"PrintRegistration", "Passerdruck drucken"},
    {"MainLine", "Hauptlinie"},
    {"VernierLine", "Noniuslinie"},
    {"BackShift", "Die Rückseite liegt %.1f mm waagrecht und %.1f mm senkrecht daneben."},
    {"BackResult", "Rückseite: %.2f mm waagrecht, %.2f mm senkrecht"},
    {"CheckTitle", "Prüfdruck"},
    {"CheckHelp",
     "Drucken Sie zur Probe mit den neuen Werten. Liegen die Perforationen und Linien jetzt auf "
     "den Nullstrichen, speichern Sie die Werte für diesen Drucker. Sonst lesen Sie den Prüfdruck "
     "im Schritt davor ab."},
    {"CheckScales", "Messskalen prüfen"},
    {"CheckRegistration", "Passerdruck prüfen"},
    {"Back", "< Zurück"},
    {"Next", "Weiter >"},
    {"Save", "Speichern"},
    {"Cancel", "Abbrechen"},
    {"FineHelp",
     "Genauer als auf einen Viertelmillimeter: Suchen Sie in der Feinskala neben der Messskala "
     "die Zeile, in der ein Strich genau auf der Perforation liegt. Ihre Zahl (Hundertstel "
     "Millimeter) kommt zum nächsten Strich der Messskala auf der Minusseite hinzu: −0,5 und "
     "Zeile 20 ergeben −0,30."},
    {"OppositePending",
     "Tragen Sie beide Ablesungen unten rechts ein, dann wird der Maßstab gemessen."},
    {"ScaleWithinReading",
     "Die Ablesungen unterscheiden sich nicht mehr, als sie genau sind: der Maßstab bleibt "
     "unkorrigiert."},
    {"Limited",
     "Die Verschiebung ist auf %.0f mm begrenzt: der Ausdruck liegt damit noch %.2f mm neben "
     "seiner Stelle. Verschieben Sie die Papierführung des Druckers um diesen Betrag und "
     "kalibrieren Sie neu."},
};

// The table that the constructor registers and that every text lookup in this file reads.
const TTextTable CalibrationTable{"TCalibrationDialog", CalibrationTexts};

// The assistant-style pictures of the steps, drawn at build time: which way is plus.
const QString PictureType = QStringLiteral("JPEGKALIB");

// A reading taken from a scale: the scale's values, and one step beyond each end for "the line
// does not cross this scale", shown as "< -5" and "> 5". Either decimal mark is taken, whatever
// the locale's, and a value between steps goes to the nearest step, which the field then shows:
// what it shows is what is calculated with.
class TReadingSpinBox : public QDoubleSpinBox
{
public:
    // limit is the largest value the scale shows as a number. With beyond set, the range reaches
    // one step further on each side to stand for "off the scale". For example, a limit of 5 with a
    // step of 0.25 gives a range of −5.25 to 5.25.
    TReadingSpinBox(QWidget *parent, const char *name, double limit, double step, int decimals,
                    bool beyond)
        : QDoubleSpinBox(parent), FLimit(limit)
    {
        setObjectName(QString::fromLatin1(name));
        setDecimals(decimals);
        setSingleStep(step);
        const double reach = beyond ? limit + step : limit;
        setRange(-reach, reach);
        setValue(0.0);
        setAlignment(Qt::AlignRight);
        setAccelerated(true);
        // Typing and any change of value both mark the field as entered; Forget blocks the
        // signals, so its own reset does not.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { FEntered = true; });
        connect(this, &QDoubleSpinBox::valueChanged, this, [this] { FEntered = true; });
        // A value typed between steps counts as the nearest step from the first keystroke; once
        // typed, the field shows it so.
        connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
            // Rewrites the field only when its text differs from the snapped value's text. In a
            // locale with a decimal comma and a step of 0.25, "1,3 mm" becomes "1,25 mm" once
            // editing ends.
            const QString shown = prefix() + textFromValue(value()) + suffix();
            if (lineEdit()->text() != shown)
                lineEdit()->setText(shown);
        });
    }

    // Whether a value was typed, stepped or set since the last Forget (a zero typed counts).
    bool Entered() const { return FEntered; }
    // Back to zero, as if nothing had been entered.
    void Forget()
    {
        // With signals blocked, the reset neither marks the field entered again nor makes the
        // dialog recalculate halfway through.
        const QSignalBlocker blocker(this);
        setValue(0.0);
        FEntered = false;
    }

    void stepBy(int steps) override
    {
        // Stepping counts as entering even where the value stays, as at either end of the range.
        FEntered = true;
        QDoubleSpinBox::stepBy(steps);
    }

    QString textFromValue(double value) const override
    {
        // Only the extra beyond step lies past the limit. Those ends are shown as markers with the
        // limit in whole units. The small tolerance keeps a value that float arithmetic puts a
        // hair past the limit shown as a number.
        if (std::fabs(value) > FLimit + 1e-6)
            return (value < 0 ? QStringLiteral("< -") : QStringLiteral("> ")) +
                   locale().toString(FLimit, 'f', 0);
        return QDoubleSpinBox::textFromValue(value);
    }

    double valueFromText(const QString &text) const override
    {
        // Suffix and blanks are removed first, so a text such as "> 5 mm" is recognised by its
        // first character.
        const QString t = Stripped(text);
        // A marker stands for the end of the range, whatever follows it.
        if (t.startsWith(u'<'))
            return minimum();
        if (t.startsWith(u'>'))
            return maximum();
        const double value = QDoubleSpinBox::valueFromText(Normalised(text));
        // The step given as a float is no exact decimal: the result is the decimal it names.
        const double step = singleStep();
        const double places = std::pow(10.0, decimals());
        // Snaps to the nearest step, then rounds to the shown decimals. Tracing value 1.3 with
        // step 0.25 and 2 decimals: round(5.2) = 5, 5 × 0.25 = 1.25, then ×100, rounded and ÷100
        // gives exactly 1.25.
        const double snapped = std::round(std::round(value / step) * step * places) / places;
        // A typed value beyond the range lands on its nearer end.
        return std::clamp(snapped, minimum(), maximum());
    }

    QValidator::State validate(QString &input, int &pos) const override
    {
        // Marker texts are accepted as they stand. Any other input is rewritten in place with the
        // locale's decimal mark before the base validation, so the field then shows that mark.
        const QString t = Stripped(input);
        if (t.startsWith(u'<') || t.startsWith(u'>'))
            return QValidator::Acceptable;
        input = Normalised(input);
        return QDoubleSpinBox::validate(input, pos);
    }

private:
    QString Stripped(const QString &text) const
    {
        QString t = text.trimmed();
        // The suffix is compared without its leading blank, so both "2,5mm" and "2,5 mm" lose it.
        if (!suffix().isEmpty() && t.endsWith(suffix().trimmed()))
            t.chop(suffix().trimmed().size());
        return t.trimmed();
    }
    // Both decimal marks as the locale's (a field of millimetres has no group separators).
    QString Normalised(QString text) const
    {
        // A whole-number field is left as typed for the base validation to judge.
        if (decimals() == 0)
            return text;
        const QString mark = locale().decimalPoint();
        // Each mark that is not the locale's is replaced by it: in a locale with a decimal comma,
        // "1.5" becomes "1,5".
        for (const QChar c : {QChar(u'.'), QChar(u',')})
            if (mark != QString(c))
                text.replace(c, mark);
        return text;
    }

    // Beyond this magnitude the field shows a marker instead of a number.
    double FLimit;
    // Read by Recalculate to tell a real zero reading from a field nobody has touched.
    bool FEntered = false;
};

// The column of a step's texts is this wide at least, so that its paragraphs wrap into lines
// that read well.
constexpr int TextColumnWidth = 380;

QLabel *NewTextLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setMinimumWidth(TextColumnWidth);
    return label;
}

// Loaded at the parent's device pixel ratio so the picture stays sharp on scaled screens; picture
// selects the step's image among the PictureType resources.
QLabel *NewPicture(QWidget *parent, const char *name, int picture)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    const QImage image = LoadJpegResource(PictureType, picture, parent->devicePixelRatioF());
    label->setPixmap(QPixmap::fromImage(image));
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

QPushButton *NewDialogButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // With auto-default off, no button becomes the default just because it has focus, so Return in
    // a reading field is not routed to a button that last had focus.
    button->setAutoDefault(false);
    return button;
}

// What a screen reader calls a reading: its captions in a row, without colons and
// accelerator marks ("Oben links, waagrecht").
QString ReadingName(std::initializer_list<const QLabel *> captions)
{
    // Each caption is read as currently shown, so the names must be built after the captions have
    // their texts, as ApplyTexts does.
    QStringList parts;
    for (const QLabel *caption : captions) {
        QString text = caption->text();
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (text.endsWith(u':'))
            text.chop(1);
        parts << text.trimmed();
    }
    return parts.join(QStringLiteral(", "));
}

QLabel *NewCaption(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A step's page: its picture on the left; on the right a column that starts with the step's
// explanation and the button that prints its sheet.
struct TStepPage
{
    QWidget *Page;
    QVBoxLayout *Column;
    QLabel *Picture;
    QLabel *Help;
    QPushButton *Print;
};

// Pages are appended to the stack in call order. ShowStep selects a page by the numeric value of
// its step, so the Build calls must follow the order of those values.
TStepPage NewStepPage(QStackedWidget *stack, const char *name, const char *pictureName,
                      int picture, const char *helpName, const char *printName)
{
    TStepPage step;
    step.Page = new QWidget(stack);
    step.Page->setObjectName(QString::fromLatin1(name));
    auto *row = new QHBoxLayout(step.Page);
    row->setContentsMargins(0, 0, 0, 0);
    step.Picture = NewPicture(step.Page, pictureName, picture);
    row->addWidget(step.Picture, 0, Qt::AlignTop);
    step.Column = new QVBoxLayout;
    // The column takes all spare width; the picture keeps its natural size.
    row->addLayout(step.Column, 1);
    step.Help = NewTextLabel(step.Page, helpName);
    step.Column->addWidget(step.Help);
    step.Print = NewDialogButton(step.Page, printName);
    step.Column->addWidget(step.Print, 0, Qt::AlignLeft);
    stack->addWidget(step.Page);
    return step;
}

} // namespace

const TTextTable &TCalibrationDialog::Texts()
{
    return CalibrationTable;
}

// The scales, the front and the result all start at the given position: readings count from it
// until something is printed. FRegistrationPrinted starts empty.
TCalibrationDialog::TCalibrationDialog(const QString &printerKey, const TPrintPosition &position,
                                       const TBogenlayout &sheet, bool twoSided,
                                       TCalibrationPrinter printer, QWidget *parent)
    : QDialog(parent), FPrinterKey(printerKey), FSheet(sheet),
      FTwoSided(twoSided), FPrinter(std::move(printer)), FScalesPrinted(position),
      FFront(position), FResult(position)
{
    setObjectName(QStringLiteral("CalibrationDialog"));
    // The wizard's font, as on its pages.
    setAttribute(Qt::WA_WindowPropagation);
    RegisterTextTable(CalibrationTable);
    auto *layout = new QVBoxLayout(this);
    lblSchritt = NewCaption(this, "lblSchritt");
    QFont bold = lblSchritt->font();
    bold.setBold(true);
    lblSchritt->setFont(bold);
    layout->addWidget(lblSchritt);
    pcKalibrierung = new QStackedWidget(this);
    pcKalibrierung->setObjectName(QStringLiteral("pcKalibrierung"));
    layout->addWidget(pcKalibrierung, 1);

    // The order here fixes the page indices that ShowStep relies on.
    BuildFrontStep();
    BuildBackStep();
    BuildCheckStep();

    auto *buttons = new QHBoxLayout;
    BtnKalibZurueck = NewDialogButton(this, "BtnKalibZurueck");
    BtnKalibWeiter = NewDialogButton(this, "BtnKalibWeiter");
    BtnKalibSpeichern = NewDialogButton(this, "BtnKalibSpeichern");
    BtnKalibAbbrechen = NewDialogButton(this, "BtnKalibAbbrechen");
    buttons->addStretch(1);
    for (QPushButton *b : {BtnKalibZurueck, BtnKalibWeiter, BtnKalibSpeichern, BtnKalibAbbrechen})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // Back from the check goes to the back step only on a two-sided sheet, and Next from the front
    // goes to the back step only then; otherwise each skips straight across.
    connect(BtnKalibZurueck, &QPushButton::clicked, this, [this] {
        ShowStep(FStep == StepCheck && FTwoSided ? StepBack : StepFront);
    });
    connect(BtnKalibWeiter, &QPushButton::clicked, this, [this] {
        ShowStep(FStep == StepFront && FTwoSided ? StepBack : StepCheck);
    });
    connect(BtnKalibSpeichern, &QPushButton::clicked, this, &TCalibrationDialog::Save);
    connect(BtnKalibAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // Texts come first because Recalculate and ShowStep build their result and title texts from
    // the table. ShowStep then recalculates once more after FStep is set, which decides the Next
    // button's state.
    ApplyTexts();
    Recalculate();
    ShowStep(StepFront);
}

TCalibrationDialog::~TCalibrationDialog()
{
    // Hiding the dialog in QDialog's destructor moves the focus, and a reading field that loses
    // it reports "editing finished": by then this dialog is only a QDialog, so its fields must
    // no longer reach it.
    for (QAbstractSpinBox *field : findChildren<QAbstractSpinBox *>())
        field->disconnect(this);
}

void TCalibrationDialog::BuildFrontStep()
{
    const TStepPage step = NewStepPage(pcKalibrierung, "tsKalibVorderseite", "imgKalibVorderseite",
                                       1, "lblKalibVorderseite", "BtnSkalenDrucken");
    QWidget *page = step.Page;
    QVBoxLayout *column = step.Column;
    imgKalibVorderseite = step.Picture;
    lblKalibVorderseite = step.Help;
    BtnSkalenDrucken = step.Print;

    auto *grid = new QGridLayout;
    lblWaagrecht = NewCaption(page, "lblWaagrecht");
    lblSenkrecht = NewCaption(page, "lblSenkrecht");
    lblObenLinks = NewCaption(page, "lblObenLinks");
    lblUntenRechts = NewCaption(page, "lblUntenRechts");
    lblFeinskala = NewTextLabel(page, "lblFeinskala");
    column->addWidget(lblFeinskala);
    // Front readings use fine steps with two decimals, in millimetres, and have beyond markers at
    // both ends.
    const auto reading = [page](const char *name) {
        auto *spin = new TReadingSpinBox(page, name, Calibration::ReadingRange,
                                         Calibration::FineStep, 2, true);
        spin->setSuffix(QStringLiteral(" mm"));
        return spin;
    };
    seFrontX = reading("seFrontX");
    seFrontY = reading("seFrontY");
    seGegenueberX = reading("seGegenueberX");
    seGegenueberY = reading("seGegenueberY");
    cbGegenueber = new QCheckBox(page);
    cbGegenueber->setObjectName(QStringLiteral("cbGegenueber"));
    grid->addWidget(lblWaagrecht, 0, 1);
    grid->addWidget(lblSenkrecht, 0, 2);
    grid->addWidget(lblObenLinks, 1, 0);
    grid->addWidget(seFrontX, 1, 1);
    grid->addWidget(seFrontY, 1, 2);
    // The checkbox spans all three columns on its own row, between the two corners it separates.
    grid->addWidget(cbGegenueber, 2, 0, 1, 3);
    grid->addWidget(lblUntenRechts, 3, 0);
    grid->addWidget(seGegenueberX, 3, 1);
    grid->addWidget(seGegenueberY, 3, 2);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
    cbMassstab = new QCheckBox(page);
    cbMassstab->setObjectName(QStringLiteral("cbMassstab"));
    column->addWidget(cbMassstab);
    lblFrontErgebnis = NewTextLabel(page, "lblFrontErgebnis");
    column->addWidget(lblFrontErgebnis);
    column->addStretch(1);

    for (QDoubleSpinBox *spin : {seFrontX, seFrontY, seGegenueberX, seGegenueberY}) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, &TCalibrationDialog::Recalculate);
        // A zero typed over a zero changes no value, but is a reading.
        connect(spin, &QDoubleSpinBox::editingFinished, this, &TCalibrationDialog::Recalculate);
    }
    // Ticked anew, the opposite corner's fields wait for readings of their own: their zeros
    // are no readings.
    connect(cbGegenueber, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked)
            for (QDoubleSpinBox *spin : {seGegenueberX, seGegenueberY})
                static_cast<TReadingSpinBox *>(spin)->Forget();
        // Forget blocked the fields' signals, so the result is recomputed here; this also covers
        // unticking.
        Recalculate();
    });
    connect(cbMassstab, &QCheckBox::toggled, this, &TCalibrationDialog::Recalculate);
    connect(BtnSkalenDrucken, &QPushButton::clicked, this,
            &TCalibrationDialog::PrintReadingScales);
}

void TCalibrationDialog::BuildBackStep()
{
    const TStepPage step = NewStepPage(pcKalibrierung, "tsKalibRueckseite", "imgKalibRueckseite",
                                       2, "lblKalibRueckseite", "BtnPasserDrucken");
    QWidget *page = step.Page;
    QVBoxLayout *column = step.Column;
    imgKalibRueckseite = step.Picture;
    lblKalibRueckseite = step.Help;
    BtnPasserDrucken = step.Print;

    auto *grid = new QGridLayout;
    lblHauptlinie = NewCaption(page, "lblHauptlinie");
    lblNoniuslinie = NewCaption(page, "lblNoniuslinie");
    lblPasserX = NewCaption(page, "lblPasserX");
    lblPasserY = NewCaption(page, "lblPasserY");
    const auto line = [page](const char *name, double limit, bool beyond) {
        return new TReadingSpinBox(page, name, limit, 1.0, 0, beyond);
    };
    seHauptX = line("seHauptX", Calibration::MainRange, true);
    // Only main-line fields can say "off the scale"; vernier fields stay within plus or minus
    // VernierHalfLines.
    seNoniusX = line("seNoniusX", Calibration::VernierHalfLines, false);
    seHauptY = line("seHauptY", Calibration::MainRange, true);
    seNoniusY = line("seNoniusY", Calibration::VernierHalfLines, false);
    grid->addWidget(lblHauptlinie, 0, 1);
    grid->addWidget(lblNoniuslinie, 0, 2);
    grid->addWidget(lblPasserX, 1, 0);
    grid->addWidget(seHauptX, 1, 1);
    grid->addWidget(seNoniusX, 1, 2);
    grid->addWidget(lblPasserY, 2, 0);
    grid->addWidget(seHauptY, 2, 1);
    grid->addWidget(seNoniusY, 2, 2);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
    lblBackErgebnis = NewTextLabel(page, "lblBackErgebnis");
    column->addWidget(lblBackErgebnis);
    column->addStretch(1);

    // No editingFinished link here: the back result does not depend on whether a zero was entered.
    for (QDoubleSpinBox *spin : {seHauptX, seNoniusX, seHauptY, seNoniusY})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &TCalibrationDialog::Recalculate);
    connect(BtnPasserDrucken, &QPushButton::clicked, this, &TCalibrationDialog::PrintRegistration);
}

void TCalibrationDialog::BuildCheckStep()
{
    const TStepPage step = NewStepPage(pcKalibrierung, "tsKalibPruefen", "imgKalibPruefen", 3,
                                       "lblKalibPruefen", "BtnPruefSkalen");
    QWidget *page = step.Page;
    QVBoxLayout *column = step.Column;
    imgKalibPruefen = step.Picture;
    lblKalibPruefen = step.Help;
    BtnPruefSkalen = step.Print;
    BtnPruefPasser = NewDialogButton(page, "BtnPruefPasser");
    // The registration check print exists only for two-sided sheets.
    BtnPruefPasser->setVisible(FTwoSided);
    column->addWidget(BtnPruefPasser, 0, Qt::AlignLeft);
    lblPruefErgebnis = NewTextLabel(page, "lblPruefErgebnis");
    column->addWidget(lblPruefErgebnis);
    column->addStretch(1);
    connect(BtnPruefSkalen, &QPushButton::clicked, this, &TCalibrationDialog::PrintReadingScales);
    connect(BtnPruefPasser, &QPushButton::clicked, this, &TCalibrationDialog::PrintRegistration);
}

void TCalibrationDialog::ApplyTexts()
{
    const TTextTable &t = CalibrationTable;
    setWindowTitle(t.Text("Caption"));
    lblKalibVorderseite->setText(t.Text("FrontHelp"));
    lblFeinskala->setText(t.Text("FineHelp"));
    BtnSkalenDrucken->setText(t.Text("PrintScales"));
    lblWaagrecht->setText(t.Text("Horizontal"));
    lblSenkrecht->setText(t.Text("Vertical"));
    lblObenLinks->setText(t.Text("TopLeft"));
    lblUntenRechts->setText(t.Text("BottomRight"));
    cbGegenueber->setText(t.Text("WithOpposite"));
    cbMassstab->setText(t.Text("ApplyScale"));
    lblKalibRueckseite->setText(t.Text("BackHelp"));
    BtnPasserDrucken->setText(t.Text("PrintRegistration"));
    lblHauptlinie->setText(t.Text("MainLine"));
    lblNoniuslinie->setText(t.Text("VernierLine"));
    lblPasserX->setText(t.Text("Horizontal"));
    lblPasserY->setText(t.Text("Vertical"));
    lblKalibPruefen->setText(t.Text("CheckHelp"));
    BtnPruefSkalen->setText(t.Text("CheckScales"));
    BtnPruefPasser->setText(t.Text("CheckRegistration"));
    BtnKalibZurueck->setText(t.Text("Back"));
    BtnKalibWeiter->setText(t.Text("Next"));
    BtnKalibSpeichern->setText(t.Text("Save"));
    BtnKalibAbbrechen->setText(t.Text("Cancel"));
    // The readings have no caption of their own: a screen reader names each by its corner,
    // its axis and, on the back, its line.
    seFrontX->setAccessibleName(ReadingName({lblObenLinks, lblWaagrecht}));
    seFrontY->setAccessibleName(ReadingName({lblObenLinks, lblSenkrecht}));
    seGegenueberX->setAccessibleName(ReadingName({lblUntenRechts, lblWaagrecht}));
    seGegenueberY->setAccessibleName(ReadingName({lblUntenRechts, lblSenkrecht}));
    seHauptX->setAccessibleName(ReadingName({lblObenLinks, lblPasserX, lblHauptlinie}));
    seNoniusX->setAccessibleName(ReadingName({lblObenLinks, lblPasserX, lblNoniuslinie}));
    seHauptY->setAccessibleName(ReadingName({lblObenLinks, lblPasserY, lblHauptlinie}));
    seNoniusY->setAccessibleName(ReadingName({lblObenLinks, lblPasserY, lblNoniuslinie}));
}

void TCalibrationDialog::ShowStep(TStep step)
{
    // A one-sided sheet has no back step, so asking for it lands on the check.
    if (step == StepBack && !FTwoSided)
        step = StepCheck;
    FStep = step;
    pcKalibrierung->setCurrentIndex(int(step));
    const TTextTable &t = CalibrationTable;
    const int count = FTwoSided ? 3 : 2;
    // The check step is always the last: for example, "3 of 3" on a two-sided sheet and "2 of 2"
    // on a one-sided one.
    const int number = step == StepFront ? 1 : step == StepBack ? 2 : count;
    const char *title = step == StepFront ? "FrontTitle" : step == StepBack ? "BackTitle"
                                                                              : "CheckTitle";
    lblSchritt->setText(
        t.Format("StepTitle", {qlonglong(number), qlonglong(count), t.Text(title)}));
    BtnKalibZurueck->setEnabled(step != StepFront);
    BtnKalibWeiter->setVisible(step != StepCheck);
    BtnKalibSpeichern->setVisible(step == StepCheck);
    // Recalculate runs after FStep changes because the Next button's state depends on the current
    // step.
    Recalculate();
    FitHeight();
}

QString TCalibrationDialog::OffsetsText(const char *key, float x, float y) const
{
    // Floats are widened to double to match the %.2f conversions of the offset texts.
    return CalibrationTable.Format(key, {double(x), double(y)});
}

QString TCalibrationDialog::LimitedText(float unreached) const
{
    // The "Limited" text takes the maximum offset in whole millimetres first, then the distance
    // still unreached.
    return CalibrationTable.Format("Limited", {double(PrintPosition::MaxOffset), double(unreached)});
}

void TCalibrationDialog::Recalculate()
{
    const TTextTable &t = CalibrationTable;

    // Front: the readings of the sheet printed with FScalesPrinted.
    TFrontReadings readings;
    readings.X = float(seFrontX->value());
    readings.Y = float(seFrontY->value());
    const bool opposite = cbGegenueber->isChecked();
    // Unticked, the opposite fields are disabled but keep their values, and those values are
    // ignored.
    seGegenueberX->setEnabled(opposite);
    seGegenueberY->setEnabled(opposite);
    lblUntenRechts->setEnabled(opposite);
    const auto entered = [](QDoubleSpinBox *spin) {
        return static_cast<TReadingSpinBox *>(spin)->Entered();
    };
    // The opposite corner counts once both its readings were entered.
    if (opposite && entered(seGegenueberX) && entered(seGegenueberY)) {
        readings.OppositeX = float(seGegenueberX->value());
        readings.OppositeY = float(seGegenueberY->value());
    }
    // A status other than Ok makes the front unusable. Its position is still stored in FFront, but
    // Next, the registration print, the check prints and Save all stay disabled.
    const TFrontCalibration front = Calibration::CalibrateFront(FScalesPrinted, FSheet, readings);
    FFrontUsable = front.Status == TCalibrationStatus::Ok;
    FFront = front.Position;
    FScaled = front.ScaledPosition;
    // The scale correction is offered only when the front is usable and the calibration yields a
    // scaled position.
    cbMassstab->setVisible(FFrontUsable && FScaled.has_value());
    // The front that counts from here on is the scaled one only when a scaled position exists and
    // the box is ticked.
    const TPrintPosition frontPosition =
        FScaled && cbMassstab->isChecked() ? *FScaled : FFront;

    QStringList frontText;
    if (!FFrontUsable) {
        frontText << t.Text("Outside");
    } else {
        frontText << OffsetsText("FrontResult", frontPosition.FrontX, frontPosition.FrontY);
        // The unreached distance belongs to whichever front was chosen above.
        const float unreached =
            FScaled && cbMassstab->isChecked() ? front.ScaledUnreached : front.Unreached;
        if (unreached > 0.0f)
            frontText << LimitedText(unreached);
        // With the opposite corner ticked but the two scale errors not both measured yet, the user
        // is asked for the missing readings instead.
        if (opposite && !(front.ScaleErrorX && front.ScaleErrorY)) {
            frontText << t.Text("OppositePending");
        } else if (front.ScaleErrorX && front.ScaleErrorY) {
            // Scale errors are fractions shown as percent: 0.004 shows as 0.40 %.
            frontText << t.Format("ScaleError", {double(*front.ScaleErrorX) * 100.0,
                                                 double(*front.ScaleErrorY) * 100.0});
            const auto either = [&front](TScaleVerdict verdict) {
                return front.VerdictX == verdict || front.VerdictY == verdict;
            };
            // A too-large error on either axis takes precedence. The note on small errors, or the
            // one on errors within reading precision, appears only when no scaled position was
            // offered.
            if (either(TScaleVerdict::BeyondLimits))
                frontText << t.Format("ScaleTooLarge",
                                      {double(PrintPosition::MaxScale - 1.0f) * 100.0});
            else if (!FScaled && either(TScaleVerdict::Small))
                frontText << t.Format("ScaleSmall", {double(Calibration::ScaleThreshold) * 100.0});
            else if (!FScaled)
                frontText << t.Text("ScaleWithinReading");
        }
    }
    lblFrontErgebnis->setText(frontText.join(u'\n'));

    // Back: the readings of the registration print, on top of the front's result.
    TPrintPosition result = frontPosition;
    FBackUsable = true;
    QStringList backText;
    if (FTwoSided) {
        // Back readings are measured on the registration print; before one exists they count from
        // the current front.
        const TPrintPosition printed = FRegistrationPrinted.value_or(frontPosition);
        // Each axis passes its main line and its vernier line as whole numbers.
        const TBackCalibration back = Calibration::CalibrateBack(
            printed, {{int(seHauptX->value()), int(seNoniusX->value())}},
            {{int(seHauptY->value()), int(seNoniusY->value())}});
        FBackUsable = back.Status == TCalibrationStatus::Ok;
        if (!FBackUsable) {
            backText << t.Text("Outside");
        } else {
            // A back that lies where it should and was never set apart keeps following the
            // front, as long as the front it was printed with is the front now.
            const bool unchanged = back.ShiftX == 0.0f && back.ShiftY == 0.0f &&
                                   !printed.BackX && !printed.BackY &&
                                   printed.FrontX == frontPosition.FrontX &&
                                   printed.FrontY == frontPosition.FrontY;
            // Otherwise the result keeps the back offsets of the chosen front.
            if (!unchanged) {
                result.BackX = back.Position.BackX;
                result.BackY = back.Position.BackY;
            }
            backText << t.Format("BackShift", {double(back.ShiftX), double(back.ShiftY)})
                     << OffsetsText("BackResult", result.BackOffsetX(), result.BackOffsetY());
            if (!unchanged && back.Unreached > 0.0f)
                backText << LimitedText(back.Unreached);
        }
    }
    lblBackErgebnis->setText(backText.join(u'\n'));
    // FResult is what Position, both prints and Save use.
    FResult = result;

    // The check page sums up each side that is usable.
    QStringList summary;
    if (FFrontUsable)
        summary << OffsetsText("FrontResult", FResult.FrontX, FResult.FrontY);
    if (FTwoSided && FBackUsable)
        summary << OffsetsText("BackResult", FResult.BackOffsetX(), FResult.BackOffsetY());
    lblPruefErgebnis->setText(summary.join(u'\n'));

    const bool usable = ReadingsUsable();
    // Next needs the current step's side to be usable. FBackUsable stays true on one-sided sheets,
    // so their front step depends on the front alone.
    BtnKalibWeiter->setEnabled(FStep == StepFront ? FFrontUsable : FBackUsable);
    BtnKalibSpeichern->setEnabled(usable);
    BtnPruefSkalen->setEnabled(usable);
    BtnPruefPasser->setEnabled(usable);
    // The registration print is made at a result built on the front, so it needs a usable front.
    BtnPasserDrucken->setEnabled(FFrontUsable);
    // Result texts may have gained lines, so the height is checked again.
    FitHeight();
}

// Wrapped paragraphs need the height of their lines at the width they get, which a layout
// tells only when asked for that width: the dialog grows to it (and never shrinks, so that it
// does not jump while readings are typed).
void TCalibrationDialog::FitHeight()
{
    // Without a layout there is no height to ask for.
    if (!layout())
        return;
    const int need = layout()->totalHeightForWidth(width());
    if (need > height())
        resize(width(), need);
}

bool TCalibrationDialog::ReadingsUsable() const
{
    // Both sides must be usable; on one-sided sheets the back counts as usable.
    return FFrontUsable && FBackUsable;
}

TPrintPosition TCalibrationDialog::Position() const
{
    return FResult;
}

// Every print uses the position the readings give so far; what is read on that sheet is
// measured from it, so its readings start again at zero.
void TCalibrationDialog::PrintReadingScales()
{
    const TPrintPosition position = FResult;
    // Only a printer callback that exists and reports success makes this print the new origin; a
    // failed print leaves the readings and the origin untouched.
    if (!FPrinter || !FPrinter(TCalibrationPrint::ReadingScales, position))
        return;
    FScalesPrinted = position;
    // The scale correction is part of what was printed now.
    cbMassstab->setChecked(false);
    // Unticking here means a later tick calls Forget, so the zeros set below on the opposite
    // fields are not taken as readings.
    cbGegenueber->setChecked(false);
    // Each nonzero field recalculates as it changes; the call below covers fields that were zero
    // already.
    for (QDoubleSpinBox *spin : {seFrontX, seFrontY, seGegenueberX, seGegenueberY})
        spin->setValue(0.0);
    Recalculate();
}

void TCalibrationDialog::PrintRegistration()
{
    const TPrintPosition position = FResult;
    if (!FPrinter || !FPrinter(TCalibrationPrint::Registration, position))
        return;
    // The front of the registration print is where the front step put it: the front's readings
    // now count from there too.
    FScalesPrinted = position;
    // From now on, back readings count from this print instead of from the current front.
    FRegistrationPrinted = position;
    cbMassstab->setChecked(false);
    cbGegenueber->setChecked(false);
    // Front and back readings all restart, since both were measured on sheets printed before.
    for (QDoubleSpinBox *spin : {seFrontX, seFrontY, seGegenueberX, seGegenueberY, seHauptX,
                                 seNoniusX, seHauptY, seNoniusY})
        spin->setValue(0.0);
    Recalculate();
}

void TCalibrationDialog::Save()
{
    // The button is disabled while readings are unusable; this guard covers any other route to
    // Save.
    if (!ReadingsUsable())
        return;
    // A store that refuses is reported; the position still applies in this run.
    WriteSettings(this, [this] { PrintPosition::Save(FPrinterKey, FResult); });
    // The dialog is accepted whether or not the store succeeded; Position still returns FResult.
    accept();
}
